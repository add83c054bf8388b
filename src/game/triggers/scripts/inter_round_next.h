/*
 * Declares a trigger script without fields of its own: InterAwake takes the load string and the
 * node, and InterStart is the handler.
 */
#pragma once
// Ends the round (BattleMgr.NextRound).

#include <string_view>

#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterRoundNext : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterRoundNext";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);
};

}  // namespace torchfall
