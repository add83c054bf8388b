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
}

void FireManager::FireChange(int ChangeValue) {
  const float size = torchfall::FireChange(l_Firedata, ChangeValue);
  if (l_Light) {
    l_Light->SetShapeLightFalloffSize(size);
  }
  OnFireChangeAct.Invoke(l_Firedata);
}

}  // namespace torchfall
