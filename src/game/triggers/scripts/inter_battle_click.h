#pragma once
// Tap an enemy: the player's exchange of blows with it (BattleMgr.OnBattle).

#include <string_view>

#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterBattleClick : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterBattleClick";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);
};

}  // namespace torchfall
