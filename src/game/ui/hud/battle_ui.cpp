#include "game/ui/hud/battle_ui.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/ui/hud/board_fit.h"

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
  // The board's place follows the HUD's size: set it before the first nodes are drawn.
  if (auto* fit = GetComponent<BoardFit>()) {
    fit->Fit();
  }
}

}  // namespace torchfall
