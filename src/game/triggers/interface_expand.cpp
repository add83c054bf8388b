/*
 * Turns an object's published handlers into rows for InterfaceMgr's bind calls, and feeds two
 * battle parties to the damage formula.
 */
#include "game/triggers/interface_expand.h"

#include "game/battle/rules/combat_rules.h"
#include "game/core/debug_mgr.h"

namespace torchfall {

namespace {

template <class T>
void AddIfImplemented(MyInterface* obj, std::vector<std::pair<std::string, InterAction>>& table) {
  // The cast to MyInterface itself succeeds for any non-null object, so its handlers are listed
  // there as well as under each specific kind.
  if (dynamic_cast<T*>(obj) == nullptr) {
    return;
  }
  obj->InterStart();
  for (auto& [kind, handler] : obj->GetInterDic()) {
    (void)kind;
    // The dictionary's own key is ignored. With two handlers, a class implementing OnKill and
    // OnEquip yields six rows, two for each of those kinds and two for MyInterface.
    table.emplace_back(std::string(T::kInterfaceName), handler);
  }
}

BattleParty PartyOf(const OnBattle& party) {
  return BattleParty{party.GetAtk(), party.GetDef(), party.GetMagicAtk(), party.GetName()};
}

}  // namespace

std::vector<std::pair<std::string, InterAction>> InterfaceExpand::OnBaseBuff(MyInterface* obj) {
  std::vector<std::pair<std::string, InterAction>> table;
  if (obj == nullptr) {
    return table;
  }
  // The trigger-kind interfaces in the order they are declared.
  AddIfImplemented<MyInterface>(obj, table);
  AddIfImplemented<OnKill>(obj, table);
  AddIfImplemented<OnEnemyKill>(obj, table);
  AddIfImplemented<OnAtkEnemy>(obj, table);
  AddIfImplemented<OnRoundNext>(obj, table);
  AddIfImplemented<OnEquip>(obj, table);
  AddIfImplemented<MyRoundStart>(obj, table);
  AddIfImplemented<MyDropTime>(obj, table);
  AddIfImplemented<UseHpRestore>(obj, table);
  AddIfImplemented<UseGemStone>(obj, table);
  AddIfImplemented<OnFireChange>(obj, table);
  return table;
}

void M_AttributeInterfaceExtension::BattleAtkCumpute(const OnBattle& self, const OnBattle& other,
                                                     AtkAttributeData& selfHp, AtkAttributeData& otherHp) {
  // The qualifier selects the free function; unqualified, the name would find this four-argument
  // member instead.
  BattleBlows blows = torchfall::BattleAtkCumpute(PartyOf(self), PartyOf(other));
  DebugMgr::GetInstance()->Debug(blows.LogLine);
  selfHp = std::move(blows.selfHp);
  otherHp = std::move(blows.otherHp);
}

}  // namespace torchfall
