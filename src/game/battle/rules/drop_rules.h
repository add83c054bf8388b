#pragma once
// The weapon drop: which weapon rows can drop at each quality, the chance and quality rolls, the
// pick of a row, the rolls of the dropped weapon and the cell it lands on. The drop manager
// calls these in this order around the spawn of the weapon, so the draws come as they always have.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/rules/board_state.h"
#include "game/battle/rules/weapon_rules.h"
#include "game/tables/containers.h"
#include "game/tables/game_enums.h"
#include "game/tables/int_two.h"
#include "game/tables/records.h"

namespace torchfall {

inline constexpr std::size_t kWeaponQualityCount = 5;

// Per quality 0 to 4, the ids of the weapon rows that can drop at it, in table order: a row
// drops at its BaseQuality and every quality above.
struct WeaponDropLists {
  std::array<std::vector<std::int32_t>, kWeaponQualityCount> m_WeaponDataDic;

  friend bool operator==(const WeaponDropLists&, const WeaponDropLists&) = default;
};
[[nodiscard]] WeaponDropLists BuildWeaponDropLists(const WeaponDataContainer& m_WeaponDataContainer);

// The chance roll passes when the draw r is below DropWeaponRange (1 fails only on a draw of 1).
[[nodiscard]] bool DropChancePasses(float r, float DropWeaponRange);

// The quality walk: adding up DropWeaponQuality[0..4], the first quality whose running sum
// reaches s; none when the values add up to less than s (or are missing).
[[nodiscard]] std::optional<WeaponQuality> WalkDropQuality(float s,
                                                           const std::vector<float>& DropWeaponQuality);

// The drop roll of a dying enemy: one draw for the chance and, only when it passes, one for the
// quality. ChancePassed is what the roll answers; Quality is empty when nothing drops.
struct DropRoll {
  bool ChancePassed = false;
  std::optional<WeaponQuality> Quality;
};
DropRoll RollDrop(float DropWeaponRange, const std::vector<float>& DropWeaponQuality);

// The weapon row that drops at this quality, drawn uniformly from its list; none for a quality
// outside 0 to 4 or one no row can drop at.
std::optional<std::int32_t> PickDropWeapon(const WeaponDropLists& lists, WeaponQuality quality);

// The rolls of a dropped weapon already spawned (SpawnedWeaponState): Quality set, the factor
// drawn from the quality row's RangeAttribute, then RandomWeaponData and RandomEntryData with it.
// A RangeAttribute short of two bounds uses 1 for a missing lower bound and the lower for a
// missing upper one. Returns the factor.
float RollDroppedWeapon(WeaponState& weapon, WeaponQuality quality, const QualityData& qualityRow,
                        const std::vector<EntryData>& m_EntryDatas);

// Where the dropped weapon lands: one of the cells the source covered (an offset drawn
// uniformly, with the source's last anchor). When the weapon's shape does not fit there, the
// source's other cells are tried in shape order; none when it fits nowhere.
std::optional<IntTwo> PickDropLanding(const BoardState& board, const std::vector<IntTwo>& sourceShape,
                                      IntTwo sourceAnchor, const std::vector<IntTwo>& weaponShape);

}  // namespace torchfall
