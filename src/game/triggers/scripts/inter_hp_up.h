#pragma once
// The maximum health (and health, by the same amount) gem: every HpRoundCount-th trigger it raises the
// player's maximum health (and health, by the same amount) by HpRestoreValue plus the player's gem power x
// GemStonePower, HpRestoreCount times in all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"
#include "game/triggers/scripts/gem_rhythm.h"

namespace torchfall {

class InterHpUp : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterHpUp";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  [[nodiscard]] std::vector<std::string> LineTexts();
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("HpRestoreCount", &InterHpUp::HpRestoreCount));
    v(engine::Field("HpRoundCount", &InterHpUp::HpRoundCount));
    v(engine::Field("HpRestoreValue", &InterHpUp::HpRestoreValue));
    v(engine::Field("GemStonePower", &InterHpUp::GemStonePower));
    v(engine::Field("InsEntryStr", &InterHpUp::InsEntryStr));
    v(engine::Field("CurrentHpCount", &InterHpUp::CurrentHpCount));
    v(engine::Field("Additional_Value", &InterHpUp::Additional_Value));
  }

  std::int32_t HpRestoreCount = 0;
  std::int32_t HpRoundCount = 0;
  std::int32_t HpRestoreValue = 0;
  std::int32_t GemStonePower = 0;
  std::string InsEntryStr;
  std::int32_t CurrentHpCount = 0;
  std::int32_t Additional_Value = 0;

 private:
  [[nodiscard]] GemBeat Beat();
};

}  // namespace torchfall
