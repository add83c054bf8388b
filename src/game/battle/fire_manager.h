#pragma once
// The fire power of the battle: a counter from 0 to 100 that burns down each round and sets
// how many rows from the bottom the board's light reaches.

#include "engine/core/delegate.h"
#include "engine/render/light2d.h"
#include "engine/scene/component.h"
#include "game/battle/rules/battle_data.h"

namespace torchfall {

class EnemyManager;
class InterfaceMgr;

class FireManager : public engine::Component {
  ENGINE_COMPONENT(FireManager)

 public:
  FireManager() = default;

  // The run's truth about the fire (a saved run writes it as it stands).
  FireData l_Firedata{100, 10};
  engine::Ref<EnemyManager> Current_Enemy;
  InterfaceMgr* Current_Interface = nullptr;
  engine::Delegate<const FireData&> OnFireChangeAct;
  engine::Ref<engine::Light2D> l_Light;

  // Battle set-up: the fire starts full and burns one power per round from here on.
  void OnFireAwake(EnemyManager* l_Enemy, InterfaceMgr* l_Interface);
  void FireChange(int ChangeValue);
  [[nodiscard]] FireData& GetFireData() { return l_Firedata; }
};

}  // namespace torchfall
