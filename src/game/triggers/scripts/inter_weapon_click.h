#pragma once
// Tapping a weapon opens the weapon panel: the worn weapon of the same slot (if any) beside the
// tapped one, a button to equip it and one to smelt it (with what smelting gives), and a
// background that closes the panel once it has been open 0.2 s.
//
// The panel is found by its parts' names ("WeaponChangeUIBG", "SelfWeapon", "MidWeapon",
// "NewWeapon", "EquipButton", "UseButton", "UseButton/AttributChangeText"), so any panel
// resource laid out with them serves.

#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class BasePanel;
class RetEntryParent;
class WeaponAi;

class InterWeaponClick : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterWeaponClick";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // The tap: OnRetEntryData().
  void InterStart(InterData* data);
  // Opens the panel for the tapped weapon; nothing when the node is not a weapon.
  void OnRetEntryData();

  // An information view of the node's lines, on the half of the screen away from it.
  RetEntryParent* NewRectSeeView(NodeAi* node);

  // The panel's two actions.
  void OnEquip();
  void OnSmelt();

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterWeaponClick::Data));
    v(engine::Field("UILoadPath", &InterWeaponClick::UILoadPath));
    v(engine::Field("isPlayerWeapon", &InterWeaponClick::isPlayerWeapon));
  }

  // The weapon panel's resource name.
  std::string UILoadPath;
  // What the panel's handlers share while it is open: the panel, the tapped weapon, whether the
  // player wears one in its slot, and that one.
  engine::Ref<BasePanel> l_weaponChange;
  engine::Ref<WeaponAi> l_weaponAi;
  bool isPlayerWeapon = false;
  engine::Ref<WeaponAi> l_CurWeapon;

 private:
  // Hides the panel (destroyed 0.5 s later) and takes every listener off both buttons.
  void ClosePanel() const;
};

}  // namespace torchfall
