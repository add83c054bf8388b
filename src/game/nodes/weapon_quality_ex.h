#pragma once
// Quality colours and the rolls of a dropped weapon.

#include <vector>

#include "engine/core/math.h"
#include "game/tables/records.h"

namespace torchfall {

class WeaponAi;

class WeaponQualityEx {
 public:
  // 普通 white, 精良 green, 稀有 blue, 史诗 magenta, 传说 yellow (1, 0.92156863, 0.015686275);
  // any other value white.
  static engine::Color GetQualityColor(int quality);
  // The four stats rolled with the attribute factor; returns the weapon.
  static WeaponAi* RandomWeaponData(WeaponAi* weaponData, float value);
  // EntryCount weighted entry picks, each rolled and attached; returns the weapon.
  static WeaponAi* RandomEntryData(WeaponAi* weaponData, const std::vector<EntryData>& m_EntryList,
                                   int EntryCount, float value);
  // One entry rolled and attached: its line, its scripts (IsBase, not IsAddInter), the list.
  static WeaponAi* AddEntryData(WeaponAi* weaponData, EntryData entryData, float value);
};

}  // namespace torchfall
