#pragma once

namespace torchfall {
// Level scaling of an enemy (see SoldierLevelCompute in battle/rules/level_rules.h).

class SoldierBase;

class SoldierAiEx {
 public:
  static void SoldierLevelCompute(SoldierBase& l_Soldierbase);
};

}  // namespace torchfall
