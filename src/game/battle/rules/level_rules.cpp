/*
 * Steps a run through the level table, numbers its levels, draws enemies from a spawn list and
 * scales their stats. LevelNext advances the counters in BattleData and turns the matching row
 * into a plan; RunLevelNumber reads the same counters, and the completed count and the banner
 * derive from it. PickLevelSpawn consumes the list it is given, one enemy per call.
 */
#include "game/battle/rules/level_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "engine/core/random.h"
#include "game/battle/rules/stat_math.h"

namespace torchfall {

LevelPlan LevelNext(BattleData& battleData, const LevelDataContainer& m_Level) {
  LevelPlan plan;
  battleData.LevelCount = WrapAdd(battleData.LevelCount, 1);
  // With 10 rows, level 10 steps to 11, which wraps to 1 and raises the power. Rows are found by
  // key, so a gap in keys 1 to Count ends in Error, with the counters already moved.
  if (static_cast<std::int64_t>(m_Level.dataDic.Count()) < battleData.LevelCount) {
    battleData.LevelCount = 1;
    battleData.LevelPowerValue = SaturatedCount(battleData.LevelPowerValue, 1);
  }
  const LevelData* row = m_Level.dataDic.Find(battleData.LevelCount);
  if (row == nullptr) {
    plan.Error = fmt::format("the level table has no row {}", battleData.LevelCount);
    return plan;
  }
  for (std::size_t i = 0; i < row->InsEnemyID.size(); ++i) {
    const std::int32_t count = i < row->InsEnemyCount.size() ? row->InsEnemyCount[i] : 0;
    plan.m_LevelInsDatas.emplace_back(row->InsEnemyID[i], count);
  }
  plan.InsBossID = row->InsBossID;
  return plan;
}

std::int32_t RunLevelNumber(const BattleData& battleData, std::size_t levelRows) {
  // Both factors fit in 32 bits, so their product and the sum fit in 64.
  const std::int64_t passes = std::max<std::int64_t>(battleData.LevelPowerValue, 0);
  const auto rows = static_cast<std::int64_t>(std::min<std::size_t>(levelRows, INT32_MAX));
  const std::int64_t number = passes * rows + std::max<std::int64_t>(battleData.LevelCount, 0);
  return static_cast<std::int32_t>(std::min<std::int64_t>(number, INT32_MAX));
}

std::int32_t LevelsCompleted(const BattleData& battleData, std::size_t levelRows) {
  // The floor covers a run before its first level, where 0 - 1 would be negative.
  return std::max(RunLevelNumber(battleData, levelRows) - 1, 0);
}

std::string LevelBanner(const BattleData& battleData, std::size_t levelRows) {
  return fmt::format("第 {} 关", RunLevelNumber(battleData, levelRows));
}

std::optional<LevelSpawnPick> PickLevelSpawn(std::vector<LevelInsData>& m_LevelInsDatas) {
  if (m_LevelInsDatas.empty()) {
    return std::nullopt;
  }
  const int index = engine::Random::Range(0, static_cast<int>(m_LevelInsDatas.size()));
  LevelInsData& entry = m_LevelInsDatas[static_cast<std::size_t>(index)];
  // Copied before the erase below, which invalidates entry. The index is the position before that
  // erase.
  const LevelSpawnPick pick{index, entry.m_EnemyID};
  entry.m_Count = WrapSub(entry.m_Count, 1);
  if (entry.m_Count <= 0) {
    m_LevelInsDatas.erase(m_LevelInsDatas.begin() + index);
  }
  return pick;
}

// Adds to the current values, so a second call would scale twice: Atk 10 with increment 2 at level
// 3 becomes 16, then 22.
void SoldierLevelCompute(EnemyData& m_Data) {
  const std::int32_t L = m_Data.LevelLv;
  m_Data.Atk = WrapAdd(m_Data.Atk, WrapMul(m_Data.LevelAtkRange, L));
  m_Data.Mag = WrapAdd(m_Data.Mag, WrapMul(m_Data.LevelMagRange, L));
  m_Data.Def = WrapAdd(m_Data.Def, WrapMul(m_Data.LevelDefRange, L));
  m_Data.HpMax = WrapAdd(m_Data.HpMax, WrapMul(m_Data.LevelHpRange, L));
  m_Data.Hp = m_Data.HpMax;
}

EnemyData SpawnedEnemyData(const EnemyData& row, std::int32_t LevelPower) {
  EnemyData copy;
  copy.ClassCopy(row);
  // Must be set before SoldierLevelCompute, which multiplies by it. Only the copy is scaled, so
  // the table row stays fit for the next spawn.
  copy.LevelLv = LevelPower;
  SoldierLevelCompute(copy);
  return copy;
}

}  // namespace torchfall
