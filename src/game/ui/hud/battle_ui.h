#pragma once
// The battle HUD's root panel. Started once by the battle, before the player; the start runs
// down to the lower bar on the child "BattleUI" and everything in it.

#include "game/ui/base_panel.h"
#include "game/ui/hud/battle_down_ui.h"

namespace torchfall {

class BattleUI : public BasePanel {
  ENGINE_COMPONENT(BattleUI)

 public:
  BattleUI() = default;

  engine::Ref<BattleDownUI> battleDownUI;

  void OnStart() override;
};

}  // namespace torchfall
