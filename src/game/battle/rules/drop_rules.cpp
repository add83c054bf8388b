/*
 * Carries a weapon drop from the table to a cell on the board, each step's result feeding the
 * next. BuildWeaponDropLists sorts the rows by quality, RollDrop decides whether and at what
 * quality something drops, and PickDropWeapon draws a row from that list. RollDroppedWeapon then
 * fills in the weapon and PickDropLanding finds its place. The steps draw from the shared
 * engine::Random, so adding, removing or reordering a draw shifts the later results.
 */
#include "game/battle/rules/drop_rules.h"

#include <cstddef>

#include "engine/core/random.h"
#include "game/battle/rules/map_rules.h"

namespace torchfall {

WeaponDropLists BuildWeaponDropLists(const WeaponDataContainer& m_WeaponDataContainer) {
  WeaponDropLists lists;
  for (const auto& [id, row] : m_WeaponDataContainer.dataDic) {
    for (std::size_t q = 0; q < kWeaponQualityCount; ++q) {
      // A row with BaseQuality 2 enters lists 2, 3 and 4; one above 4 enters none.
      if (static_cast<std::int32_t>(q) >= static_cast<std::int32_t>(row.BaseQuality)) {
        lists.m_WeaponDataDic[q].push_back(row.WeaponId);
      }
    }
  }
  return lists;
}

bool DropChancePasses(float r, float DropWeaponRange) { return r < DropWeaponRange; }

std::optional<WeaponQuality> WalkDropQuality(float s, const std::vector<float>& DropWeaponQuality) {
  float sum = 0;
  for (std::size_t q = 0; q < kWeaponQualityCount && q < DropWeaponQuality.size(); ++q) {
    sum += DropWeaponQuality[q];
    // With values 0.5, 0.3 and 0.2, s = 0.6 passes the first sum 0.5 and stops at 0.8, giving
    // quality 1.
    if (s <= sum) {
      return static_cast<WeaponQuality>(static_cast<std::int32_t>(q));
    }
  }
  return std::nullopt;
}

DropRoll RollDrop(float DropWeaponRange, const std::vector<float>& DropWeaponQuality) {
  DropRoll roll;
  // A failed chance returns before the second draw, so it uses up one draw, not two.
  if (!DropChancePasses(engine::Random::Value(), DropWeaponRange)) {
    return roll;
  }
  roll.ChancePassed = true;
  // Quality can still be empty after the chance passed, when the values sum to less than the draw.
  roll.Quality = WalkDropQuality(engine::Random::Value(), DropWeaponQuality);
  return roll;
}

std::optional<std::int32_t> PickDropWeapon(const WeaponDropLists& lists, WeaponQuality quality) {
  const auto q = static_cast<std::int32_t>(quality);
  if (q < 0 || q >= static_cast<std::int32_t>(kWeaponQualityCount)) {
    return std::nullopt;
  }
  const std::vector<std::int32_t>& rows = lists.m_WeaponDataDic[static_cast<std::size_t>(q)];
  if (rows.empty()) {
    return std::nullopt;
  }
  return rows[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rows.size())))];
}

float RollDroppedWeapon(WeaponState& weapon, WeaponQuality quality, const QualityData& qualityRow,
                        const std::vector<EntryData>& m_EntryDatas) {
  weapon.m_Data.Quality = quality;
  const std::vector<float>& bounds = qualityRow.RangeAttribute;
  const float low = bounds.empty() ? 1.0f : bounds[0];
  // A single bound of 1.2 makes both ends 1.2, and the factor is still asked of Random.
  const float high = bounds.size() < 2 ? low : bounds[1];
  const float factor = engine::Random::Range(low, high);
  RandomWeaponData(weapon, factor);
  // Attributes and entries share the one factor, so it must not be drawn again between the calls.
  RandomEntryData(weapon, m_EntryDatas, qualityRow.EntryCount, factor);
  return factor;
}

std::optional<IntTwo> PickDropLanding(const BoardState& board, const std::vector<IntTwo>& sourceShape,
                                      IntTwo sourceAnchor, const std::vector<IntTwo>& weaponShape) {
  if (sourceShape.empty()) {
    return std::nullopt;
  }
  const auto drawn = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sourceShape.size())));
  const IntTwo first = sourceAnchor + sourceShape[drawn];
  if (ShapeFits(board, weaponShape, first)) {
    return first;
  }
  for (std::size_t i = 0; i < sourceShape.size(); ++i) {
    const IntTwo cell = sourceAnchor + sourceShape[i];
    // Skips the cell already tried: with four cells and 2 drawn, the order is 0, 1, 3. No further
    // draw is made.
    if (i != drawn && ShapeFits(board, weaponShape, cell)) {
      return cell;
    }
  }
  return std::nullopt;
}

}  // namespace torchfall
