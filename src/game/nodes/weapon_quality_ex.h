#pragma once
// Quality colours and the rolls of a dropped weapon.

#include <cstddef>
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
  // The scripts of the weapon's entries from index `first` on, attached as an entry roll attaches
  // them: for entries rolled into the weapon's state by the rules, which know no components.
  static void AttachEntryScripts(WeaponAi* weaponData, std::size_t first);
};

}  // namespace torchfall
