/*
 * Starts the base panel, then finds the lower bar and starts it; if the bar is missing, it logs an
 * error and leaves battleDownUI null.
 */
#include "game/ui/hud/battle_ui.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace torchfall {

void BattleUI::OnStart() {
  BasePanel::OnStart();
  engine::GameObject* down = gameObject()->FindChild("BattleUI");
  battleDownUI = down != nullptr ? down->GetComponent<BattleDownUI>() : nullptr;
  if (!battleDownUI) {
    engine::Log::Error("BattleUI: child \"BattleUI\" with a BattleDownUI is missing");
    return;
  }
  battleDownUI->OnStart();
}

}  // namespace torchfall
