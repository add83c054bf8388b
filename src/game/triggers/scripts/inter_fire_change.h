#pragma once
// Fuel for the fire: changes the fire power by FireChangeValue (which lights or darkens rows);
// UseCount uses, then it is spent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterFireChange : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterFireChange";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // InsEntryStr with "0" the change and "1" the uses left.
  [[nodiscard]] std::vector<std::string> LineTexts() const;
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("FireChangeValue", &InterFireChange::FireChangeValue));
    v(engine::Field("UseCount", &InterFireChange::UseCount));
    v(engine::Field("InsEntryStr", &InterFireChange::InsEntryStr));
  }

  std::int32_t FireChangeValue = 0;
  std::int32_t UseCount = 0;
  std::string InsEntryStr;
};

}  // namespace torchfall
