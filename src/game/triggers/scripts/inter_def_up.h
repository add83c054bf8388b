/*
 * Declares a script that keeps a gem's settings and its running state side by side. InterAwake
 * reads the first five fields from the parameters, while CurrentDefCount and Additional_Value
 * start at 0, and Beat passes all but the text on to the shared gem code.
 */
#pragma once
// The defence gem: every DefRoundCount-th trigger it raises the player's defence by
// DefRestoreValue plus the player's gem power x GemStonePower, DefRestoreCount times in all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"
#include "game/triggers/scripts/gem_rhythm.h"

namespace torchfall {

class InterDefUp : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterDefUp";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  [[nodiscard]] std::vector<std::string> LineTexts();
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  // The value is dropped, because GetAddInsEntryAct builds its handler anew at each call.
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("DefRestoreCount", &InterDefUp::DefRestoreCount));
    v(engine::Field("DefRoundCount", &InterDefUp::DefRoundCount));
    v(engine::Field("DefRestoreValue", &InterDefUp::DefRestoreValue));
    v(engine::Field("GemStonePower", &InterDefUp::GemStonePower));
    v(engine::Field("InsEntryStr", &InterDefUp::InsEntryStr));
    // The running state is listed along with the settings, so a visitor sees how far the gem has
    // got and not just how it was set up.
    v(engine::Field("CurrentDefCount", &InterDefUp::CurrentDefCount));
    v(engine::Field("Additional_Value", &InterDefUp::Additional_Value));
  }

  std::int32_t DefRestoreCount = 0;
  std::int32_t DefRoundCount = 0;
  std::int32_t DefRestoreValue = 0;
  std::int32_t GemStonePower = 0;
  std::string InsEntryStr;
  std::int32_t CurrentDefCount = 0;
  std::int32_t Additional_Value = 0;

 private:
  // Not const, so LineTexts, which calls it, cannot be const either.
  [[nodiscard]] GemBeat Beat();
};

}  // namespace torchfall
