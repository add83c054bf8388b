#pragma once
// Weapons as values: level scaling, the rolls of a dropped weapon (stats and entries), smelting
// and its preview, and the bonuses that equipping adds and unequipping takes off. The target of
// smelting and equipping is the player's stats record (EnemyData: Atk, Def, HpMax, Mag, Hp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/tables/int_two.h"
#include "game/tables/records.h"
#include "game/tables/visit_fields.h"

namespace torchfall {

// One weapon's own values: its private row copy (rolled stats, Quality, LevelLv, the name with
// its entry prefixes) and its rolled entries, each a private copy of an entry row.
struct WeaponState {
  WeaponData m_Data;
  std::vector<EntryData> l_EntryDatas;

  TABLE_VISIT_FIELDS
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("m_Data", s.m_Data);
    v("l_EntryDatas", s.l_EntryDatas);
  }

  friend bool operator==(const WeaponState&, const WeaponState&) = default;
};

// The player as values: the stats record and the three slots (WeaponType 武器, 护甲, 戒指).
struct PlayerState {
  EnemyData m_Data;
  std::array<std::optional<WeaponState>, 3> weapons;

  friend bool operator==(const PlayerState&, const PlayerState&) = default;
};

// A roll in R: an integer from R.X to R.Y - 1 (R.X when the bounds are equal or reversed).
[[nodiscard]] std::int32_t RollInRange(IntTwo R);

// Atk, Def, Hp, Mag (one roll each, in that order) += LevelLv x a roll in the stat's level range.
void WeaponLevelCompute(WeaponData& m_Data);

// A weapon as it wakes: a copy of the row with LevelLv set to the level power, level-scaled.
[[nodiscard]] WeaponState SpawnedWeaponState(const WeaponData& row, std::int32_t LevelPower);

// A rolled integer times the attribute factor, rounded halves to even (4.5 -> 4, 7.5 -> 8).
[[nodiscard]] std::int32_t RollStat(std::int32_t roll, float value);

// Atk, Def, Hp, Mag replaced by RollStat of a roll in their ranges (in that order), and
// RandomAttributeValue = value.
void RandomWeaponData(WeaponState& weaponData, float value);

// The entry a draw r in [0, total weight] picks: walking the list, the first after whose weight
// r drops to 0 or below; `previous` when none is reached. None for an empty list.
[[nodiscard]] std::optional<std::size_t> PickEntryIndex(float r, const std::vector<EntryData>& m_EntryList,
                                                        std::size_t previous);

// A weapon gives no more entries than this; a table asking more is cut here.
inline constexpr std::int32_t kMaxWeaponEntries = 256;

// EntryCount weighted picks from the entry table (the same entry may come twice), each a copy
// rolled and attached with AddEntryData. An empty entry table gives no entries.
void RandomEntryData(WeaponState& weaponData, const std::vector<EntryData>& m_EntryList,
                     std::int32_t EntryCount, float value);

// Attaches one entry: its name prefixes the weapon's, its Atk, Def, Hp, Mag are rolled (in that
// order) with the factor, and it joins l_EntryDatas. The caller attaches the entry's scripts.
void AddEntryData(WeaponState& weaponData, EntryData entryData, float value);

// Quality x 0.25 + 1 + LevelLv x 0.5.
[[nodiscard]] float EatWeaponFactor(const WeaponData& weapon);
// (Quality x 0.1 + 0.1) x hpMax, truncated.
[[nodiscard]] std::int32_t EatWeaponHeal(const WeaponData& weapon, std::int32_t hpMax);

// Smelting: for EatAtk, EatDef, EatHp, EatMag above 0, Atk, Def, HpMax, Mag += the factor times
// the value, truncated; then Hp += the heal on the new HpMax, cut to HpMax.
void EatWeapon(const WeaponData& weapon, EnemyData& target);

// The smelt preview: a line "攻击力 + " / "防御力 + " / "生命值 + " / "魔法攻击力 + " and the gain for
// each Eat value that is not 0, then "生命值回复" and the heal on the target's current HpMax.
[[nodiscard]] std::string EatWeaponIntroduce(const WeaponData& weapon, const EnemyData& target);

// Equipping adds each entry's Atk, Def, Hp (to HpMax), Mag, in order, then the weapon's own;
// unequipping takes the same off. Hp is not touched either way.
void WeaponEquip(EnemyData& target, const WeaponState& weapon);
void WeaponUnEquip(EnemyData& target, const WeaponState& weapon);

}  // namespace torchfall
