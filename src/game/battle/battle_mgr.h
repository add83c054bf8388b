#pragma once
// One battle: the root of the resource "Mgr/BattleMgr". It wires its child managers in a fixed
// order (later ones use what earlier ones set up), keeps the statistics, runs the round and
// ends the battle on game over.

#include "engine/scene/component.h"
#include "game/battle/drop_obj_mgr.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/fire_manager.h"
#include "game/battle/level_mgr.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/battle_data.h"
#include "game/battle/tween_queue_mgr.h"

namespace torchfall {

class BattleMgr : public engine::Component {
  ENGINE_COMPONENT(BattleMgr)

 public:
  BattleMgr() = default;

  engine::Ref<MapManager> MapMgr;
  engine::Ref<EnemyManager> EnemyMgr;
  engine::Ref<TweenQueueMgr> TweenMgr;
  engine::Ref<DropObjMgr> m_DropObjMgr;
  engine::Ref<LevelMgr> levelMgr;
  engine::Ref<FireManager> FireMgr;
  // The statistics of this battle; every counter 0 at its start. Part of a saved run.
  BattleData m_BattleData;

  // Sets the battle up and opens the first level. False, with an error line naming the child,
  // when a manager the battle needs is missing from the resource.
  bool OnBattleStart();
  // Ends one round: the round count, the fire's burn, a waiting boss tried again.
  void NextRound();
  // Game over: the battle root goes at the end of the frame.
  void OnBattleEnd();

  [[nodiscard]] DropObjMgr* GetDropObjMgr() const { return m_DropObjMgr.Get(); }
  [[nodiscard]] bool HasEnded() const { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace torchfall
