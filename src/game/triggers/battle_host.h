#pragma once
// What nodes and behaviour scripts ask of the running battle. The battle manager implements it
// and installs itself while it lives; code that runs with no battle (a node under test, the
// table tool) finds none and does without.

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "game/battle/rules/animation_queue.h"
#include "game/battle/rules/battle_data.h"

namespace torchfall {

class InterfaceMgr;
class NodeAi;
class OnBattle;

class BattleHost {
 public:
  virtual ~BattleHost() = default;
  // The dispatcher of battle-wide triggers; null before it is wired.
  virtual InterfaceMgr* GetInterfaceMgr() = 0;
  virtual BattleData& GetBattleData() = 0;
  [[nodiscard]] virtual const TweenQueueData& GetTweenQueueData() const = 0;
  [[nodiscard]] virtual std::int32_t GetMapSizeX() const = 0;
  // The player's exchange with the node (BattleMgr.OnBattle).
  virtual void OnBattleWith(OnBattle* enemy) = 0;
  // Ends the round (BattleMgr.NextRound).
  virtual void NextRound() = 0;
  // Takes the node off the board (EnemyMgr.RemoveMap).
  virtual void RemoveMap(NodeAi* node, std::int32_t x, std::int32_t y) = 0;
  // Rolls a dying node's weapon drop (DropObjMgr.DropObj); true when a weapon dropped.
  virtual bool DropObj(NodeAi* source, float DropWeaponRange, const std::vector<float>& DropWeaponQuality,
                       std::int32_t LevelPowerValue) = 0;
};

// The running battle's host, or null when no battle runs (or its owner is gone).
BattleHost* CurrentBattleHost();
// Makes `host` current while `owner` lives; null clears it. The battle manager calls it as it
// starts and ends.
void SetCurrentBattleHost(engine::Component* owner, BattleHost* host);

}  // namespace torchfall
