/*
 * Declares the gem as a trigger script that also contributes one line to the information panel.
 * Its fields hold both the loaded parameters and the running state, and Beat lends them to the
 * shared gem functions, which update them in place.
 */
#pragma once
// The attack gem: every AtkRoundCount-th trigger it raises the player's attack by
// AtkRestoreValue plus the player's gem power x GemStonePower, AtkRestoreCount times in all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"
#include "game/triggers/scripts/gem_rhythm.h"

namespace torchfall {

class InterAtkUp : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterAtkUp";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // Not const, because filling the line also stores the current amount in Additional_Value.
  [[nodiscard]] std::vector<std::string> LineTexts();
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  // Ignores the value: the getter makes this script's own entry on each call.
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("AtkRestoreCount", &InterAtkUp::AtkRestoreCount));
    v(engine::Field("AtkRoundCount", &InterAtkUp::AtkRoundCount));
    v(engine::Field("AtkRestoreValue", &InterAtkUp::AtkRestoreValue));
    v(engine::Field("GemStonePower", &InterAtkUp::GemStonePower));
    v(engine::Field("InsEntryStr", &InterAtkUp::InsEntryStr));
    // The running state is visited along with the parameters, so a visitor sees a gem partway
    // through its period.
    v(engine::Field("CurrentAtkCount", &InterAtkUp::CurrentAtkCount));
    v(engine::Field("Additional_Value", &InterAtkUp::Additional_Value));
  }

  // Uses left, counted down by one on each gain.
  std::int32_t AtkRestoreCount = 0;
  std::int32_t AtkRoundCount = 0;
  std::int32_t AtkRestoreValue = 0;
  std::int32_t GemStonePower = 0;
  std::string InsEntryStr;
  std::int32_t CurrentAtkCount = 0;
  std::int32_t Additional_Value = 0;

 private:
  // The result refers to this object's fields, so it must not outlive the script.
  [[nodiscard]] GemBeat Beat();
};

}  // namespace torchfall
