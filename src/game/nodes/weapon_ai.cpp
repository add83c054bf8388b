/*
 * Runs a weapon's life as a board node and as worn equipment. Waking copies the row into the
 * weapon base's record, works out the level, then draws the node. Equipping takes the node off the
 * map and adds its bonus to a target; unequipping does the reverse, while eating writes changed
 * stats straight into the target. The numbers come from free functions in the torchfall namespace
 * that work on plain records, and the methods here carry values between those records and the live
 * objects. The record and the entry list are the shared state, so both must be filled in before a
 * weapon is equipped.
 */
#include "game/nodes/weapon_ai.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/scene/game_object.h"
#include "game/nodes/views/node_views.h"
#include "game/nodes/weapon_ai_ex.h"
#include "game/nodes/weapon_quality_ex.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/ui/info/node_info_lines.h"

namespace torchfall {

WeaponBase& WeaponAi::Base() const {
  // Finds or adds the base once and caches it; the cache is an authored field
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see above
  auto* self = const_cast<WeaponAi*>(this);
  if (!self->l_Weaponbase) {
    WeaponBase* found = gameObject() != nullptr ? gameObject()->GetComponent<WeaponBase>() : nullptr;
    if (found == nullptr && gameObject() != nullptr) {
      found = gameObject()->AddComponent<WeaponBase>();
    }
    self->l_Weaponbase = found;
  }
  return *self->l_Weaponbase;
}

WeaponData& WeaponAi::Data() { return Base().m_Data; }
const WeaponData& WeaponAi::Data() const { return Base().m_Data; }

WeaponState WeaponAi::State() const { return WeaponState{Data(), l_EntryDatas}; }

void WeaponAi::SetState(const WeaponState& state) {
  Data() = state.m_Data;
  l_EntryDatas = state.l_EntryDatas;
}

// A row holding some other record type leaves the current data in place, and the level is still
// computed on it. The level step comes before WakeFromRow and RefreshUI so that both read its
// results. The parameter hides the Data() method, hence this->Data().
void WeaponAi::OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) {
  if (const auto* row = std::get_if<WeaponData>(&Data)) {
    this->Data() = *row;
  }
  WeaponAiEx::WeaponLevelCompute(Base());
  const WeaponData& m_Data = this->Data();
  WakeFromRow(NodeCon, m_Data, "EnemyBase");
  RefreshUI();
}

void WeaponAi::RefreshUI() {
  if (!IsAlive()) {
    return;
  }
  ShownQualityColor = WeaponQualityEx::GetQualityColor(static_cast<int>(Data().Quality));
  const WeaponData& m_Data = Data();
  // Zero stats are skipped, and a negative value brings its own minus sign. Atk 3, Def -1 and the
  // rest 0 build "攻+3 防-1 ", and the last space is then cut.
  std::string stats;
  for (const auto& [label, value] : {std::pair{"攻", m_Data.Atk}, std::pair{"法", m_Data.Mag},
                                     std::pair{"防", m_Data.Def}, std::pair{"血", m_Data.Hp}}) {
    if (value != 0) {
      stats += fmt::format("{}{}{} ", label, value > 0 ? "+" : "", value);
    }
  }
  // pop_back on an empty string is undefined, and a weapon whose four stats are all zero gets here
  // with one.
  if (!stats.empty()) {
    stats.pop_back();
  }
  SetStatsText(stats);
  ShowWeaponView(*this);
}

void WeaponAi::DestorySelf() {
  NodeAi::DestorySelf();
  // The two strings are joined as they stand, so any separator between folder and name has to be
  // in the row's data.
  PlayViewDeath(*this, Data().DeathEffectLoad + Data().DeathEffectName);
  isDrag = false;
  ISLongClick = false;
}

void WeaponAi::OnInsEntry() {
  NodeAi::OnInsEntry();
  NodeInfoLines::AddWeaponLines(*this, m_RetEntryList);
}

// Stores the record only; attaching the entry's interface is a separate step, done by
// AttachEntryScripts or WeaponQualityEx::AddEntryData.
void WeaponAi::AddEntryData(EntryData data) { l_EntryDatas.push_back(std::move(data)); }

// ---- WeaponAiEx ----

namespace {

// What the weapon's bonuses come to, as a stats record added to or taken off the target.
EnemyData Bonus(const WeaponAi& weapon) {
  // Worked out afresh from the weapon's present state on each call. Equip and unequip cancel out
  // only if the record and entries stay the same while the weapon is worn.
  EnemyData bonus;
  torchfall::WeaponEquip(bonus, weapon.State());
  return bonus;
}

// With sign -1 and an HpMax bonus of 20, a target at 110 of 120 goes to a maximum of 100 and its
// health is cut to 100.
void AddBonus(OnAttributeChange& target, const EnemyData& bonus, int sign) {
  target.SetAtk(target.GetAtk() + sign * bonus.Atk);
  target.SetDef(target.GetDef() + sign * bonus.Def);
  target.SetHpMax(target.GetHpMax() + sign * bonus.HpMax);
  target.SetMagicAtk(target.GetMagicAtk() + sign * bonus.Mag);
  // Taking off (or swapping out) armour lowers the maximum under the current health; the health
  // follows it down, as it does everywhere else the maximum falls.
  if (target.GetCurHP() > target.GetHpMax()) {
    target.SetCurHP(target.GetHpMax());
  }
}

EnemyData StatsOf(const OnAttributeChange& target) {
  EnemyData stats;
  stats.Atk = target.GetAtk();
  stats.Def = target.GetDef();
  stats.HpMax = target.GetHpMax();
  stats.Hp = target.GetCurHP();
  stats.Mag = target.GetMagicAtk();
  return stats;
}

}  // namespace

void WeaponAiEx::WeaponLevelCompute(WeaponBase& l_Weaponbase) {
  // The qualifier is needed: inside this member the bare name would find the member itself, not
  // the free function.
  torchfall::WeaponLevelCompute(l_Weaponbase.m_Data);
}

void WeaponAiEx::EatWeapon(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange) {
  if (weaponAi == nullptr || onAttributeChange == nullptr) {
    return;
  }
  EnemyData stats = StatsOf(*onAttributeChange);
  torchfall::EatWeapon(weaponAi->Data(), stats);
  onAttributeChange->SetAtk(stats.Atk);
  onAttributeChange->SetDef(stats.Def);
  onAttributeChange->SetHpMax(stats.HpMax);
  // The maximum is written before the health, so a meal that lifts 100 of 100 to 110 of 120 never
  // asks for health above the old maximum.
  onAttributeChange->SetMagicAtk(stats.Mag);
  onAttributeChange->SetCurHP(stats.Hp);
}

std::string WeaponAiEx::EatWeaponIntroduce(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange) {
  if (weaponAi == nullptr || onAttributeChange == nullptr) {
    return {};
  }
  // Works on a snapshot of the stats, so building the text leaves the target as it was.
  return torchfall::EatWeaponIntroduce(weaponAi->Data(), StatsOf(*onAttributeChange));
}

void WeaponAiEx::WeaponEquip(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange) {
  if (weaponAi == nullptr || onAttributeChange == nullptr) {
    return;
  }
  weaponAi->DestoryMap();
  if (weaponAi->gameObject() != nullptr) {
    // Parked far below the board rather than destroyed, because unequipping needs the same node
    // with its record and entries.
    weaponAi->transform()->SetPosition(engine::Vector3{0, -10000, 0});
  }
  const WeaponData& m_Data = weaponAi->Data();
  m_InterfaceAddEx::Addinterface(weaponAi, m_Data.InterfaceType, m_Data.InterfaceAction,
                                 m_Data.InterfaceValue, false, true);
  for (const EntryData& entry : weaponAi->l_EntryDatas) {
    m_InterfaceAddEx::Addinterface(weaponAi, entry.InterfaceType, entry.InterfaceAction, entry.InterfaceValue,
                                   false, true);
  }
  AddBonus(*onAttributeChange, Bonus(*weaponAi), +1);
}

void WeaponAiEx::WeaponUnEquip(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange, int X, int Y) {
  if (weaponAi == nullptr || onAttributeChange == nullptr) {
    return;
  }
  // Back where the caller says (the cell a swapped-in weapon left); the board falls at once.
  if (BattleHost* battle = CurrentBattleHost()) {
    // Without a current battle the weapon gets no cell, but its interfaces and bonus still come
    // off below.
    battle->AddMap(weaponAi, X, Y);
  }
  const WeaponData& m_Data = weaponAi->Data();
  m_InterfaceAddEx::Removeinterface(weaponAi, m_Data.InterfaceType, m_Data.InterfaceAction,
                                    m_Data.InterfaceValue, true, true);
  for (const EntryData& entry : weaponAi->l_EntryDatas) {
    m_InterfaceAddEx::Removeinterface(weaponAi, entry.InterfaceType, entry.InterfaceAction,
                                      entry.InterfaceValue, true, true);
  }
  AddBonus(*onAttributeChange, Bonus(*weaponAi), -1);
}

// ---- WeaponQualityEx ----

engine::Color WeaponQualityEx::GetQualityColor(int quality) {
  switch (quality) {
    case 1:
      return {0, 1, 0, 1};
    case 2:
      return {0, 0, 1, 1};
    case 3:
      return {1, 0, 1, 1};
    case 4:
      return {1, 0.92156863f, 0.015686275f, 1};
    default:
      return {1, 1, 1, 1};
  }
}

WeaponAi* WeaponQualityEx::RandomWeaponData(WeaponAi* weaponData, float value) {
  if (weaponData != nullptr) {
    WeaponState state = weaponData->State();
    torchfall::RandomWeaponData(state, value);
    weaponData->SetState(state);
  }
  return weaponData;
}

WeaponAi* WeaponQualityEx::RandomEntryData(WeaponAi* weaponData, const std::vector<EntryData>& m_EntryList,
                                           int EntryCount, float value) {
  if (weaponData == nullptr) {
    return weaponData;
  }
  // Marks where the new entries will start. With 2 entries before and 3 rolled, indices 2 to 4 get
  // attached and the first two aren't attached again. This relies on the roll appending at the
  // end.
  const std::size_t before = weaponData->l_EntryDatas.size();
  WeaponState state = weaponData->State();
  torchfall::RandomEntryData(state, m_EntryList, EntryCount, value);
  weaponData->SetState(state);
  AttachEntryScripts(weaponData, before);
  return weaponData;
}

void WeaponQualityEx::AttachEntryScripts(WeaponAi* weaponData, std::size_t first) {
  if (weaponData == nullptr) {
    return;
  }
  // A start at or past the end attaches nothing, so a roll that adds no entries is fine.
  for (std::size_t i = first; i < weaponData->l_EntryDatas.size(); ++i) {
    const EntryData& entry = weaponData->l_EntryDatas[i];
    m_InterfaceAddEx::Addinterface(weaponData, entry.InterfaceType, entry.InterfaceAction,
                                   entry.InterfaceValue, true, false);
  }
}

WeaponAi* WeaponQualityEx::AddEntryData(WeaponAi* weaponData, EntryData entryData, float value) {
  if (weaponData == nullptr) {
    return weaponData;
  }
  WeaponState state = weaponData->State();
  torchfall::AddEntryData(state, std::move(entryData), value);
  weaponData->SetState(state);
  // Read back from the list because the argument has been moved from. The last element is taken to
  // be the new entry, so the rule must append it.
  const EntryData& entry = weaponData->l_EntryDatas.back();
  m_InterfaceAddEx::Addinterface(weaponData, entry.InterfaceType, entry.InterfaceAction, entry.InterfaceValue,
                                 true, false);
  return weaponData;
}

}  // namespace torchfall
