#pragma once
// The level progression: each level spawns its enemies in random order, then its boss, and the
// boss's death opens the next level. After the table's last row it starts again one level power
// harder. A boss that finds no room waits and is tried again at each round end until it stands.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/battle/rules/battle_data.h"
#include "game/tables/containers.h"

namespace torchfall {

class EnemyManager;

class LevelMgr : public engine::Component {
  ENGINE_COMPONENT(LevelMgr)

 public:
  LevelMgr() = default;

  const LevelDataContainer* m_Level = nullptr;
  engine::Ref<EnemyManager> m_EnemyMgr;
  // The level's spawns still to come; empty between levels. Part of a saved run.
  std::vector<LevelInsData> m_LevelInsDatas;
  std::int32_t m_RandomID = 0;
  // The boss of the current level while it waits for a free column; part of a saved run.
  std::optional<std::int32_t> m_PendingBossID;

  // Takes the level table from the table manager and keeps the node owner.
  void LevelMgrAwake(EnemyManager* EnemyMgr);
  // Opens the next level and spawns it.
  void LevelNext(BattleData& battleData);
  // Round end: a boss still waiting is tried again (one log line from the spawner if it fails).
  void RetryPendingBoss(BattleData& battleData);

  // Called with the boss's object once it stands on the board, so its death can open the next
  // level; the battle wires it to the boss's kill actions.
  using BossPlaced = std::function<void(engine::GameObject* boss, BattleData& battleData)>;
  BossPlaced OnBossPlaced;

 private:
  void SpawnBoss(std::int32_t bossId, BattleData& battleData);
};

}  // namespace torchfall
