#include "game/battle/fire_manager.h"

#include "engine/scene/game_object.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/rules/fire_rules.h"

namespace torchfall {

void FireManager::OnFireAwake(EnemyManager* l_Enemy, InterfaceMgr* l_Interface) {
  Current_Enemy = l_Enemy;
  Current_Interface = l_Interface;
  l_Firedata = FireData(100, 10);
  if (engine::GameObject* light = gameObject()->FindChild("BaseLight")) {
    l_Light = light->GetComponent<engine::Light2D>();
  }
  if (Current_Interface) {
    Current_Interface->AddInterface<OnRoundNext>(InterAction(this, &FireManager::FireRound), this);
  }
}

void FireManager::FireRound(InterData* /*data*/) { FireChange(-1); }

void FireManager::FireChange(int ChangeValue) {
  const float size = torchfall::FireChange(l_Firedata, ChangeValue);
  if (l_Light) {
    l_Light->SetShapeLightFalloffSize(size);
  }
  if (Current_Interface) {
    Current_Interface->OnStartInterface<OnFireChange>(&l_Firedata);
  }
  OnFireChangeAct.Invoke(l_Firedata);
}

}  // namespace torchfall
