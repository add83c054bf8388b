#pragma once
// Levels: the wrap of the level table, the spawn list of a level and its random picks, and how
// the level power scales an enemy's stats.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/rules/battle_data.h"
#include "game/tables/containers.h"
#include "game/tables/records.h"

namespace torchfall {

// What one LevelNext opens: the spawn list in row order and the boss, or an Error naming the
// missing row (then nothing spawns).
struct LevelPlan {
  std::vector<LevelInsData> m_LevelInsDatas;
  std::int32_t InsBossID = 0;
  std::string Error;
};

// LevelCount += 1; past the last row it starts again at 1 with LevelPowerValue one higher. The
// row keyed by the new LevelCount gives one LevelInsData per InsEnemyID, with the count at the
// same index (an id past the end of InsEnemyCount counts 0, which still spawns once).
LevelPlan LevelNext(BattleData& battleData, const LevelDataContainer& m_Level);

// The current level numbered over the whole run: LevelCount only says the row, which starts
// again at 1 when the table wraps, so each completed pass of `levelRows` rows (LevelPowerValue of
// them) counts on. 0 before the first level; capped at the largest int.
std::int32_t RunLevelNumber(const BattleData& battleData, std::size_t levelRows);
// The levels completed in the run: every level before the current one (0 in the first).
std::int32_t LevelsCompleted(const BattleData& battleData, std::size_t levelRows);
// The banner a level opens with, "第 N 关", N its number over the run.
std::string LevelBanner(const BattleData& battleData, std::size_t levelRows);

// One spawn pick: an entry drawn uniformly among those left (whatever their counts), its count
// lowered by one and the entry dropped at 0 or below. None when the list is empty.
struct LevelSpawnPick {
  std::int32_t m_RandomID = 0;
  std::int32_t m_EnemyID = 0;
};
std::optional<LevelSpawnPick> PickLevelSpawn(std::vector<LevelInsData>& m_LevelInsDatas);

// Atk, Mag, Def and HpMax each grow by their per-level increment times LevelLv; then Hp = HpMax.
void SoldierLevelCompute(EnemyData& m_Data);

// An enemy's own stats as it wakes: a copy of the row with LevelLv set to the level power, scaled.
[[nodiscard]] EnemyData SpawnedEnemyData(const EnemyData& row, std::int32_t LevelPower);

}  // namespace torchfall
