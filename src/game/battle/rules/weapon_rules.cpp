/*
 * Rolls a weapon's numbers from its table ranges and moves them into a stats record. A weapon
 * begins as a private copy of its row, is scaled by level or re-rolled by a factor, and gathers
 * entries that are rolled as they are attached. The rolled numbers are stored in the weapon, so
 * equipping and unequipping only add and subtract what is there. Smelting instead passes the Eat
 * values through one quality and level factor. The rolls share one random generator, so changing
 * the order of calls changes the results.
 */
#include "game/battle/rules/weapon_rules.h"

#include <algorithm>
#include <utility>

#include "engine/core/random.h"
#include "game/battle/rules/stat_math.h"

namespace torchfall {

std::int32_t RollInRange(IntTwo R) { return engine::Random::Range(R.X, R.Y); }

// Adds to the stats instead of replacing them, so a second call scales the weapon again. With
// LevelLv 3 and a level range of {2, 5}, a roll of 4 adds 12.
void WeaponLevelCompute(WeaponData& m_Data) {
  const std::int32_t L = m_Data.LevelLv;
  m_Data.Atk = WrapAdd(m_Data.Atk, WrapMul(L, RollInRange(m_Data.LevelAtkRange)));
  m_Data.Def = WrapAdd(m_Data.Def, WrapMul(L, RollInRange(m_Data.LevelDefRange)));
  m_Data.Hp = WrapAdd(m_Data.Hp, WrapMul(L, RollInRange(m_Data.LevelHpRange)));
  m_Data.Mag = WrapAdd(m_Data.Mag, WrapMul(L, RollInRange(m_Data.LevelMagRange)));
}

WeaponState SpawnedWeaponState(const WeaponData& row, std::int32_t LevelPower) {
  WeaponState weapon;
  weapon.m_Data.ClassCopy(row);
  // Must come before WeaponLevelCompute, which reads LevelLv as its multiplier; otherwise the
  // row's own level would be used.
  weapon.m_Data.LevelLv = LevelPower;
  WeaponLevelCompute(weapon.m_Data);
  return weapon;
}

std::int32_t RollStat(std::int32_t roll, float value) {
  // The product is a single-precision real, as the tables' factors are.
  return RoundToStat(static_cast<double>(static_cast<float>(roll) * value));
}

// Overwrites the four stats, so a level bonus added earlier by WeaponLevelCompute is lost.
void RandomWeaponData(WeaponState& weaponData, float value) {
  WeaponData& d = weaponData.m_Data;
  d.Atk = RollStat(RollInRange(d.AtkRange), value);
  d.Def = RollStat(RollInRange(d.DefRange), value);
  d.Hp = RollStat(RollInRange(d.HpRange), value);
  d.Mag = RollStat(RollInRange(d.MagRange), value);
  d.RandomAttributeValue = value;
}

std::optional<std::size_t> PickEntryIndex(float r, const std::vector<EntryData>& m_EntryList,
                                          std::size_t previous) {
  if (m_EntryList.empty()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < m_EntryList.size(); ++i) {
    // With weights 2, 3, 5 and r = 4, the remainder goes 2, then -1, which picks index 1. A
    // remainder of exactly 0 picks too, so r = 2 gives index 0.
    r -= m_EntryList[i].EntryRange;
    if (r <= 0) {
      return i;
    }
  }
  // Reached when r is larger than the weights can use up, which float rounding can cause even for
  // a draw within the total. The min keeps an index from a longer list in range.
  return std::min(previous, m_EntryList.size() - 1);
}

void RandomEntryData(WeaponState& weaponData, const std::vector<EntryData>& m_EntryList,
                     std::int32_t EntryCount, float value) {
  if (m_EntryList.empty()) {
    return;
  }
  float total = 0;
  for (const EntryData& entry : m_EntryList) {
    total += entry.EntryRange;
  }
  // A negative count becomes 0, so the loop below does not run.
  const std::int32_t count = std::clamp(EntryCount, 0, kMaxWeaponEntries);
  // Carried from pick to pick as the fallback of PickEntryIndex; the first pick falls back to
  // entry 0.
  std::size_t chosen = 0;
  for (std::int32_t n = 0; n < count; ++n) {
    const float r = engine::Random::Range(0.0f, total);
    // Dereferencing is valid because the empty list, the one case without an index, has returned
    // above.
    chosen = *PickEntryIndex(r, m_EntryList, chosen);
    EntryData copy;
    // AddEntryData overwrites stats with rolls, so it gets a copy and the shared table row stays
    // as it was.
    copy.ClassCopy(m_EntryList[chosen]);
    AddEntryData(weaponData, std::move(copy), value);
  }
}

void AddEntryData(WeaponState& weaponData, EntryData entryData, float value) {
  // Later entries go in front of earlier ones: attaching A, then B, to "Sword" gives "BASword".
  weaponData.m_Data.WeaponName = entryData.EntryName + weaponData.m_Data.WeaponName;
  entryData.Atk = RollStat(RollInRange(entryData.AtkRange), value);
  entryData.Def = RollStat(RollInRange(entryData.DefRange), value);
  entryData.Hp = RollStat(RollInRange(entryData.HpRange), value);
  entryData.Mag = RollStat(RollInRange(entryData.MagRange), value);
  weaponData.l_EntryDatas.push_back(std::move(entryData));
}

// Quality 2 at LevelLv 3 gives 0.5 + 1 + 1.5 = 3.
float EatWeaponFactor(const WeaponData& weapon) {
  return static_cast<float>(static_cast<std::int32_t>(weapon.Quality)) * 0.25f + 1.0f +
         static_cast<float>(weapon.LevelLv) * 0.5f;
}

std::int32_t EatWeaponHeal(const WeaponData& weapon, std::int32_t hpMax) {
  const float share = static_cast<float>(static_cast<std::int32_t>(weapon.Quality)) * 0.1f + 0.1f;
  // The share is single precision like the factor; the product keeps every digit of a large maximum.
  return TruncateToStat(static_cast<double>(share) * static_cast<double>(hpMax));
}

namespace {

// Shared by EatWeapon and its preview, so a positive Eat value shows the same gain that smelting
// adds.
std::int32_t EatGain(float factor, std::int32_t value) {
  return TruncateToStat(static_cast<double>(factor) * static_cast<double>(value));
}

}  // namespace

void EatWeapon(const WeaponData& weapon, EnemyData& target) {
  const float a = EatWeaponFactor(weapon);
  if (weapon.EatAtk > 0) {
    target.Atk = WrapAdd(target.Atk, EatGain(a, weapon.EatAtk));
  }
  if (weapon.EatDef > 0) {
    target.Def = WrapAdd(target.Def, EatGain(a, weapon.EatDef));
  }
  if (weapon.EatHp > 0) {
    target.HpMax = WrapAdd(target.HpMax, EatGain(a, weapon.EatHp));
  }
  if (weapon.EatMag > 0) {
    target.Mag = WrapAdd(target.Mag, EatGain(a, weapon.EatMag));
  }
  // Has to follow the HpMax gain, since both the heal and the cap use the raised maximum. With
  // Quality 1, LevelLv 0, EatHp 10, HpMax 100 and Hp 90, the factor 1.25 lifts HpMax to 112, the
  // heal is 22, and Hp stops at 112.
  target.Hp = WrapAdd(target.Hp, EatWeaponHeal(weapon, target.HpMax));
  if (target.Hp > target.HpMax) {
    target.Hp = target.HpMax;
  }
}

std::string EatWeaponIntroduce(const WeaponData& weapon, const EnemyData& target) {
  const float a = EatWeaponFactor(weapon);
  std::string text;
  const auto line = [&](const char* label, std::int32_t value) {
    if (value != 0) {
      text += label;
      text += std::to_string(EatGain(a, value));
      text += '\n';
    }
  };
  line("攻击力 + ", weapon.EatAtk);
  line("防御力 + ", weapon.EatDef);
  line("生命值 + ", weapon.EatHp);
  line("魔法攻击力 + ", weapon.EatMag);
  text += "生命值回复";
  text += std::to_string(EatWeaponHeal(weapon, target.HpMax));
  return text;
}

namespace {

// Wrapping makes the two directions exact inverses: 2147483647 plus 1 becomes -2147483648, and
// taking 1 off gives 2147483647 back. A saturating sum would lose the difference.
void AddBonus(EnemyData& target, std::int32_t atk, std::int32_t def, std::int32_t hp, std::int32_t mag,
              bool add) {
  const auto step = [add](std::int32_t stat, std::int32_t delta) {
    return add ? WrapAdd(stat, delta) : WrapSub(stat, delta);
  };
  target.Atk = step(target.Atk, atk);
  target.Def = step(target.Def, def);
  target.HpMax = step(target.HpMax, hp);
  target.Mag = step(target.Mag, mag);
}

}  // namespace

void WeaponEquip(EnemyData& target, const WeaponState& weapon) {
  for (const EntryData& entry : weapon.l_EntryDatas) {
    AddBonus(target, entry.Atk, entry.Def, entry.Hp, entry.Mag, true);
  }
  AddBonus(target, weapon.m_Data.Atk, weapon.m_Data.Def, weapon.m_Data.Hp, weapon.m_Data.Mag, true);
}

// Gives back the earlier stats only if the weapon still holds the numbers it was equipped with; a
// re-roll or a new entry in between would leave a difference behind.
void WeaponUnEquip(EnemyData& target, const WeaponState& weapon) {
  for (const EntryData& entry : weapon.l_EntryDatas) {
    AddBonus(target, entry.Atk, entry.Def, entry.Hp, entry.Mag, false);
  }
  AddBonus(target, weapon.m_Data.Atk, weapon.m_Data.Def, weapon.m_Data.Hp, weapon.m_Data.Mag, false);
}

}  // namespace torchfall
