/*
 * Works out both blows from the two fighters' stats, then applies them to their records.
 * BattleAtkCumpute changes neither side; PlayerAtkCompute and SoldierAtkCompute lower Hp and hand
 * back the blow, marked if it killed. PlayerStartBattle joins them, and the order matters because
 * the enemy's survival decides whether its blow lands.
 */
#include "game/battle/rules/combat_rules.h"

#include <fmt/format.h>

#include "game/battle/rules/stat_math.h"

namespace torchfall {

BattleParty PartyOf(const EnemyData& m_Data) {
  return {m_Data.Atk, m_Data.Def, m_Data.Mag, m_Data.EnemyName};
}

BattleBlows BattleAtkCumpute(const BattleParty& self, const BattleParty& other) {
  BattleBlows blows;
  // Magic is added after the floor, so Def never reduces it: Atk 5 against Def 8 with MagicAtk 2
  // costs 2, not -1.
  const std::int32_t againstSelf = WrapSub(other.Atk, self.Def);
  const std::int32_t physicalSelf = againstSelf > 0 ? againstSelf : 0;
  blows.selfHp = AtkAttributeData(WrapAdd(physicalSelf, other.MagicAtk), other.Name);
  blows.LogLine = fmt::format("{} | {}", other.MagicAtk, physicalSelf);

  const std::int32_t againstOther = WrapSub(self.Atk, other.Def);
  const std::int32_t physicalOther = againstOther > 0 ? againstOther : 0;
  blows.otherHp = AtkAttributeData(WrapAdd(physicalOther, self.MagicAtk), self.Name);
  if (blows.otherHp.Atk <= 1) {
    blows.otherHp.Atk = 1;
  }
  return blows;
}

AtkAttributeData PlayerAtkCompute(EnemyData& player, AtkAttributeData AtkValue) {
  if (AtkValue.Atk <= 0) {
    AtkValue.Atk = 0;
  }
  player.Hp = WrapSub(player.Hp, AtkValue.Atk);
  // The blow is at least 0 here, so this matters when Hp already stood above HpMax: 12 of 10 less
  // 1 is 11, cut to 10.
  if (player.Hp > player.HpMax) {
    player.Hp = player.HpMax;
  }
  if (player.Hp <= 0) {
    AtkValue.ISDeath = true;
    AtkValue.HitAtk = AtkValue.Atk;
  }
  return AtkValue;
}

AtkAttributeData SoldierAtkCompute(EnemyData& enemy, AtkAttributeData AtkValue) {
  enemy.Hp = WrapSub(enemy.Hp, AtkValue.Atk);
  if (enemy.Hp > 0) {
    return AtkValue;
  }
  AtkValue.ISDeath = true;
  AtkValue.HitAtk = AtkValue.Atk;
  return AtkValue;
}

Exchange PlayerStartBattle(EnemyData& player, EnemyData& enemy) {
  const BattleBlows blows = BattleAtkCumpute(PartyOf(player), PartyOf(enemy));
  Exchange exchange;
  exchange.LogLine = blows.LogLine;
  exchange.ToEnemy = SoldierAtkCompute(enemy, blows.otherHp);
  // After a killing blow the player's record stays untouched and ToPlayer stays empty.
  if (!exchange.ToEnemy.ISDeath) {
    exchange.ToPlayer = PlayerAtkCompute(player, blows.selfHp);
  }
  return exchange;
}

}  // namespace torchfall
