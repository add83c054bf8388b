#pragma once
// The checks across tables that a single row cannot show: references between tables, level
// numbering, drop qualities, shapes and behaviour-script rows.

#include <optional>
#include <string>

#include "tools/table_sources.h"

namespace torchfall {

struct Sources {
  std::optional<SourceTable<torchfall::EnemyDataContainer>> enemy;
  std::optional<SourceTable<torchfall::EntryDataContainer>> entry;
  std::optional<SourceTable<torchfall::LevelDataContainer>> level;
  std::optional<SourceTable<torchfall::NodeDataContainer>> node;
  std::optional<SourceTable<torchfall::PlayerDataContainer>> player;
  std::optional<SourceTable<torchfall::PropDataContainer>> prop;
  std::optional<SourceTable<torchfall::QualityDataContainer>> quality;
  std::optional<SourceTable<torchfall::WeaponDataContainer>> weapon;

  // Calls f(optional<SourceTable<C>>&) for every table, in manifest order.
  template <class F>
  void ForEach(F&& f) {
    ForEachOf(*this, f);
  }
  template <class F>
  void ForEach(F&& f) const {
    ForEachOf(*this, f);
  }

 private:
  template <class Self, class F>
  static void ForEachOf(Self& self, F& f) {
    f(self.enemy);
    f(self.entry);
    f(self.level);
    f(self.node);
    f(self.player);
    f(self.prop);
    f(self.quality);
    f(self.weapon);
  }
};

// Reads every <Record>.tsv of the folder; each error goes to `diag`. Tables with errors stay
// empty (nullopt) so later checks do not pile up on them.
Sources ReadSources(const std::string& folder, Diagnostics& diag);

void CheckReferences(const Sources& sources, Diagnostics& diag);

// Every resource a row names must be in the asset folder: sprites (LoadPath + ImageName),
// node templates (NodeLoadPath + NodeName), death effects, and the effects and sounds that
// script parameters name.
void CheckResources(const Sources& sources, const std::string& assets, Diagnostics& diag);

}  // namespace torchfall
