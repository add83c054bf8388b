#pragma once
// The bind table builder, the empty marker classes and the exchange of blows between two
// OnBattle parties (the formula itself lives in battle/rules/combat_rules.h).

#include <string>
#include <utility>
#include <vector>

#include "game/triggers/atk_attribute_data.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

class InterfaceExpand {
 public:
  // For each trigger-kind interface the object's class implements, in declaration order:
  // InterStart(), then (that kind, handler) for every handler of its InterDic.
  static std::vector<std::pair<std::string, InterAction>> OnBaseBuff(MyInterface* obj);
};

class m_Interface {};
class M_AttributeInterface {};

class M_AttributeInterfaceExtension {
 public:
  // self.BattleAtkCumpute(other, out selfHp, out otherHp): selfHp is what self takes,
  // otherHp what other takes (never below 1). Logs the formula's info line.
  static void BattleAtkCumpute(const OnBattle& self, const OnBattle& other, AtkAttributeData& selfHp,
                               AtkAttributeData& otherHp);
};

}  // namespace torchfall
