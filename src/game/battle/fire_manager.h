#pragma once
// The fire power of the battle: a counter from 0 to 100 that burns down each round and sets
// how many rows from the bottom the board's light reaches.

#include "engine/core/delegate.h"
#include "engine/render/light2d.h"
#include "engine/scene/component.h"
#include "game/battle/rules/battle_data.h"
#include "game/triggers/interface_mgr.h"

namespace torchfall {

class EnemyManager;

class FireManager : public engine::Component {
  ENGINE_COMPONENT(FireManager)

 public:
  FireManager() = default;

  // The run's truth about the fire (a saved run writes it as it stands).
  FireData l_Firedata{100, 10};
  engine::Ref<EnemyManager> Current_Enemy;
  engine::Ref<InterfaceMgr> Current_Interface;
  engine::Delegate<const FireData&> OnFireChangeAct;
  engine::Ref<engine::Light2D> l_Light;

  // Battle set-up: the fire starts full, and its round handler, registered first, burns one
  // power at each round end before any script's round handler runs.
  void OnFireAwake(EnemyManager* l_Enemy, InterfaceMgr* l_Interface);
  // Clamps to 0..100, sets the light, raises OnFireChange, then calls OnFireChangeAct.
  void FireChange(int ChangeValue);
  // A saved run's fire: the power and lit rows as they stood, the light fitted to them, and
  // no trigger raised (nothing changed in the run).
  void RestoreFire(const FireData& fire);
  // The round handler: one power burns.
  void FireRound(InterData* data);
  [[nodiscard]] FireData& GetFireData() { return l_Firedata; }

  // The share of the light (0 dark, 1 lit) on the board's cell (X, Y): the rows below
  // FireLevel are lit, the rest dark, with a soft edge between. 0 without a light or a board.
  [[nodiscard]] float CellLight(std::int32_t X, std::int32_t Y) const;

 private:
  // Lays the light over the board so that its lit part ends at row FireLevel, whatever size
  // the board's cells are; the falloff size stays what the fire set.
  void FitLightToRows();
};

}  // namespace torchfall
