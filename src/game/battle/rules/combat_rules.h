#pragma once
// The exchange of blows: the one combat formula shared by the player and the enemies, and how
// each side takes a blow. Both parties are stats records (EnemyData: the player's copy of row
// 1000, or an enemy's own row copy); no randomness and no rounding.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/tables/records.h"
#include "game/triggers/atk_attribute_data.h"

namespace torchfall {

// What the formula reads of a fighter.
struct BattleParty {
  std::int32_t Atk = 0;
  std::int32_t Def = 0;
  std::int32_t MagicAtk = 0;
  std::string Name;
};

// Atk, Def, Mag and EnemyName of a stats record.
[[nodiscard]] BattleParty PartyOf(const EnemyData& m_Data);

// Both blows of one exchange, and the info line the formula logs ("<other.MagicAtk> | <physical>").
struct BattleBlows {
  // What self takes: max(0, other.Atk - self.Def) + other.MagicAtk; may be 0.
  AtkAttributeData selfHp;
  // What other takes: max(0, self.Atk - other.Def) + self.MagicAtk, never below 1.
  AtkAttributeData otherHp;
  std::string LogLine;
};
[[nodiscard]] BattleBlows BattleAtkCumpute(const BattleParty& self, const BattleParty& other);

// The player takes a blow: a negative one is raised to 0 (it never heals), the HP goes down and is
// cut to HpMax, and HP at 0 or below marks the blow as the killing one (ISDeath, HitAtk).
AtkAttributeData PlayerAtkCompute(EnemyData& player, AtkAttributeData AtkValue);

// An enemy takes a blow: no floor (a negative blow heals) and no cut; HP at 0 or below kills.
AtkAttributeData SoldierAtkCompute(EnemyData& enemy, AtkAttributeData AtkValue);

// The player's side of a fight: the player strikes first, and the enemy strikes back only when
// it survived. The component runs the death (off the board, drop, kill handlers) when ToEnemy
// comes back with ISDeath.
struct Exchange {
  AtkAttributeData ToEnemy;
  // Empty when the player's blow killed.
  std::optional<AtkAttributeData> ToPlayer;
  std::string LogLine;
};
Exchange PlayerStartBattle(EnemyData& player, EnemyData& enemy);

}  // namespace torchfall
