#pragma once
// The run-wide counters of one battle as plain values: the statistics, the fire power and the
// level's remaining spawns. The battle owns one of each; a saved run writes them as they stand.
// BattleData and FireData are also the payloads of the round, attack and fire triggers.

#include <cstdint>

#include "game/tables/visit_fields.h"
#include "game/triggers/inter_data.h"

namespace torchfall {

// What a statistics counter can reach either way: play stops it here instead of overflowing,
// and a saved run holding more is refused.
inline constexpr std::int32_t kMostCount = 2'000'000'000;
// The counter with `amount` added, stopped at plus or minus kMostCount.
[[nodiscard]] inline std::int32_t SaturatedCount(std::int32_t count, std::int64_t amount) {
  const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
  return static_cast<std::int32_t>(sum > kMostCount ? kMostCount : sum < -kMostCount ? -kMostCount : sum);
}

// The battle statistics; every counter starts at 0 with the battle.
struct BattleData : InterData {
  std::int32_t RoundCount = 0;
  // The key of the current level row, 1-based once the first level has started. The level's
  // number over the whole run comes from it and LevelPowerValue (RunLevelNumber), so a saved
  // run needs no counter of its own for it.
  std::int32_t LevelCount = 0;
  // How many times the level table has been run through completely.
  std::int32_t LevelPowerValue = 0;
  std::int32_t Score = 0;
  std::int32_t KillCount = 0;
  std::int32_t BoxOpenCount = 0;
  std::int32_t EatWeaponCount = 0;
  std::int32_t SynthesisCount = 0;
  std::int32_t UsepropCount = 0;

  BattleData() = default;
  BattleData(std::int32_t roundCount, std::int32_t Levelcount, std::int32_t score, std::int32_t killCount,
             std::int32_t boxOpenCount, std::int32_t eatWeaponCount)
      : RoundCount(roundCount),
        LevelCount(Levelcount),
        Score(score),
        KillCount(killCount),
        BoxOpenCount(boxOpenCount),
        EatWeaponCount(eatWeaponCount) {}

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("RoundCount", s.RoundCount);
    v("LevelCount", s.LevelCount);
    v("LevelPowerValue", s.LevelPowerValue);
    v("Score", s.Score);
    v("KillCount", s.KillCount);
    v("BoxOpenCount", s.BoxOpenCount);
    v("EatWeaponCount", s.EatWeaponCount);
    v("SynthesisCount", s.SynthesisCount);
    v("UsepropCount", s.UsepropCount);
  }

  friend bool operator==(const BattleData&, const BattleData&) = default;
};

// The fire power, 0 to 100, and the lit rows it gives, FirePower x 0.1 truncated (0 to 10).
struct FireData : InterData {
  std::int32_t FirePower = 100;
  std::int32_t FireLevel = 10;

  FireData() = default;
  FireData(std::int32_t firePower, std::int32_t fireLevel) : FirePower(firePower), FireLevel(fireLevel) {}

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("FirePower", s.FirePower);
    v("FireLevel", s.FireLevel);
  }

  friend bool operator==(const FireData&, const FireData&) = default;
};

// One node id of the level row and how many of it are still to spawn in this level.
struct LevelInsData {
  std::int32_t m_EnemyID = 0;
  std::int32_t m_Count = 0;

  LevelInsData() = default;
  LevelInsData(std::int32_t EnemyID, std::int32_t count) : m_EnemyID(EnemyID), m_Count(count) {}

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("m_EnemyID", s.m_EnemyID);
    v("m_Count", s.m_Count);
  }

  friend bool operator==(const LevelInsData&, const LevelInsData&) = default;
};

}  // namespace torchfall
