#pragma once
// Equipment operations on a target seen as OnAttributeChange (the player).

#include <string>

namespace torchfall {

class WeaponAi;
class WeaponBase;
class OnAttributeChange;

class WeaponAiEx {
 public:
  static void WeaponLevelCompute(WeaponBase& l_Weaponbase);
  // Smelting: the permanent bonus and the heal (see EatWeapon in battle/rules/weapon_rules.h).
  static void EatWeapon(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange);
  [[nodiscard]] static std::string EatWeaponIntroduce(WeaponAi* weaponAi,
                                                      OnAttributeChange* onAttributeChange);
  // Off the board, parked, its scripts and its entries' scripts attached for the battle, and
  // the bonuses added to the target.
  static void WeaponEquip(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange);
  // Back on the board at (X, Y), its rows detached, the bonuses taken off.
  static void WeaponUnEquip(WeaponAi* weaponAi, OnAttributeChange* onAttributeChange, int X, int Y);
};

}  // namespace torchfall
