#pragma once
// A cut in every enemy's defence: each node of the board with attributes loses EnemyDefDownMult
// of its defence, on every trigger.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterEnemyDefDown : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterEnemyDefDown";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // InsEntryStr with "0" the cut in per cent.
  [[nodiscard]] std::vector<std::string> LineTexts() const;
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("EnemyDefDownMult", &InterEnemyDefDown::EnemyDefDownMult));
    v(engine::Field("InsEntryStr", &InterEnemyDefDown::InsEntryStr));
  }

  float EnemyDefDownMult = 0;
  std::string InsEntryStr;
};

}  // namespace torchfall
