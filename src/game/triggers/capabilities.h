/*
 * Defines small abstract classes with no data and no common base, so a node class picks what it
 * supports by inheriting them. Several repeat the same accessors with identical signatures, such
 * as GetAtk and SetCurHP, and one override in the node then answers through each of them. Blows
 * travel as AtkAttributeData, by value in both directions, while the gesture and panel interfaces
 * take handlers first and run them later through a separate call. When a repeated signature
 * changes in one interface, it must change in its twins too, or a single override no longer serves
 * them.
 */
#pragma once
// What a node can do, asked for with dynamic_cast on the node component: fight, take blows,
// change attributes, wear weapons, score, merge, and take gesture and information-panel hooks.
// A property X is GetX() and SetX(v).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/tables/game_enums.h"
#include "game/triggers/atk_attribute_data.h"
#include "game/triggers/on_ins_class_entry.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

// A forward declaration is enough, since WeaponAi is used here only through pointers.
class WeaponAi;

// A party of an exchange of blows (the player, an enemy).
class OnBattle {
 public:
  // The virtual members make the type polymorphic, which dynamic_cast requires, and the virtual
  // destructor lets a delete through this pointer destroy the whole object.
  virtual ~OnBattle() = default;
  // Of these values, M_AttributeInterfaceExtension::BattleAtkCumpute reads attack, defence, magic
  // attack and name; HP and the dark state are not passed to the formula.
  [[nodiscard]] virtual std::int32_t GetAtk() const = 0;
  virtual void SetAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetDef() const = 0;
  virtual void SetDef(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetCurHP() const = 0;
  virtual void SetCurHP(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetHpMax() const = 0;
  virtual void SetHpMax(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetMagicAtk() const = 0;
  virtual void SetMagicAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual bool GetIsDarkState() const = 0;
  virtual void SetIsDarkState(bool value) = 0;
  [[nodiscard]] virtual std::string GetName() const = 0;
  virtual void SetName(std::string value) = 0;
  virtual void StartBattle(OnBattle* other) = 0;
  // The target takes AtkValue.Atk off its HP, shows the damage at AtkPos (zero: at the pointer)
  // and returns the record, with ISDeath and HitAtk set when the blow killed it.
  virtual AtkAttributeData AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool isDown) = 0;
};

// Lets a caller deliver a blow without asking for the rest of OnBattle. The signature is the same
// as there, so a class with both bases overrides AtkCompute once.
class OnAtk {
 public:
  virtual ~OnAtk() = default;
  // AtkValue is a copy, so the marks the target sets reach the striker only in the returned
  // record; a caller that drops the result cannot tell whether the blow killed.
  virtual AtkAttributeData AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool isDown) = 0;
};

// Gives access to the attributes without offering an exchange of blows. The setters take the new
// value, not a difference: adding 3 to an attack of 10 means SetAtk(GetAtk() + 3), which passes
// 13.
class OnAttributeChange {
 public:
  virtual ~OnAttributeChange() = default;
  [[nodiscard]] virtual std::int32_t GetAtk() const = 0;
  virtual void SetAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetDef() const = 0;
  virtual void SetDef(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetCurHP() const = 0;
  virtual void SetCurHP(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetHpMax() const = 0;
  virtual void SetHpMax(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetMagicAtk() const = 0;
  virtual void SetMagicAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual std::string GetName() const = 0;
  virtual void SetName(std::string value) = 0;
  [[nodiscard]] virtual bool GetIsDarkState() const = 0;
  virtual void SetIsDarkState(bool value) = 0;
};

class OnWeaponInterface {
 public:
  virtual ~OnWeaponInterface() = default;
  [[nodiscard]] virtual std::int32_t GetAtk() const = 0;
  virtual void SetAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetDef() const = 0;
  virtual void SetDef(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetCurHP() const = 0;
  virtual void SetCurHP(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetHpMax() const = 0;
  virtual void SetHpMax(std::int32_t value) = 0;
  [[nodiscard]] virtual std::int32_t GetMagicAtk() const = 0;
  virtual void SetMagicAtk(std::int32_t value) = 0;
  [[nodiscard]] virtual std::string GetName() const = 0;
  virtual void SetName(std::string value) = 0;
  // The map comes back as a copy, so inserting or erasing in it changes nothing on the node until
  // it is handed to SetWeapons. The copy still points at the same weapons, and its key allows one
  // weapon per WeaponType.
  [[nodiscard]] virtual std::map<WeaponType, WeaponAi*> GetWeapons() const = 0;
  virtual void SetWeapons(std::map<WeaponType, WeaponAi*> value) = 0;
  virtual void OnWeaponStart() = 0;
  virtual void equipWeapon(WeaponAi* weapon) = 0;
  virtual void unequipWeapon(WeaponAi* weapon, std::int32_t X, std::int32_t Y) = 0;
};

class ScoreData {
 public:
  virtual ~ScoreData() = default;
  [[nodiscard]] virtual std::int32_t GetScore() const = 0;
  virtual void SetScore(std::int32_t value) = 0;
};

// Merge identity: the node's table id and the recipe lists of its row.
class OnSynthesis {
 public:
  virtual ~OnSynthesis() = default;
  [[nodiscard]] virtual std::int32_t GetNodeAiID() const = 0;
  virtual void SetNodeAiID(std::int32_t value) = 0;
  // Both recipe lists are returned as copies; an edit counts only once it goes back through the
  // matching setter.
  [[nodiscard]] virtual std::vector<std::int32_t> GetSynthesisUseID() const = 0;
  virtual void SetSynthesisUseID(std::vector<std::int32_t> value) = 0;
  [[nodiscard]] virtual std::vector<std::int32_t> GetSynthesisID() const = 0;
  virtual void SetSynthesisID(std::vector<std::int32_t> value) = 0;
};

// A node's information-panel lines: OnInsEntry empties the list and runs the combined
// contributor on it, so the lines are rebuilt with current values each time.
class OnInsRetEntry {
 public:
  virtual ~OnInsRetEntry() = default;
  // This is a reference to a list that OnInsEntry empties and refills, so read it after that call
  // and keep no iterators or element references across the next one.
  [[nodiscard]] virtual const std::vector<OnInsClassEntry>& GetRetEntryList() const = 0;
  virtual void SetRetEntryList(std::vector<OnInsClassEntry> value) = 0;
  // Unlike the list above, this reference is not const, so the combined contributor can be changed
  // in place without SetInsEntryAct.
  [[nodiscard]] virtual EntryActions& GetInsEntryAct() = 0;
  virtual void SetInsEntryAct(EntryActions value) = 0;
  virtual void OnInsEntry() = 0;
};

// One script's contributor of lines; it keeps its script alive while a node holds it.
class OnInsAddEntry {
 public:
  virtual ~OnInsAddEntry() = default;
  [[nodiscard]] virtual EntryAction GetAddInsEntryAct() = 0;
  virtual void SetAddInsEntryAct(EntryAction value) = 0;
};

// Add and remove work on one handler, while SetClickActions replaces the whole list, including
// handlers that other scripts put there.
class OnClick {
 public:
  virtual ~OnClick() = default;
  [[nodiscard]] virtual const InterActions& GetClickActions() const = 0;
  virtual void SetClickActions(InterActions value) = 0;
  virtual void AddClickAction(InterAction action) = 0;
  // There is no registration token: the handler itself says what to remove. A script's
  // m_ListAct[i] compares equal to its HeldAct(i).
  virtual void RemoveClickAction(const InterAction& action) = 0;
  virtual void ClickAction() = 0;
};

// The long press and its release have separate lists, so a handler must be removed from the same
// list it was added to.
class OnLongClick {
 public:
  virtual ~OnLongClick() = default;
  [[nodiscard]] virtual const InterActions& GetLongClickActions() const = 0;
  virtual void SetLongClickActions(InterActions value) = 0;
  [[nodiscard]] virtual const InterActions& GetLongClickUpActions() const = 0;
  virtual void SetLongClickUpActions(InterActions value) = 0;
  [[nodiscard]] virtual float GetLongClickTime() const = 0;
  virtual void SetLongClickTime(float value) = 0;
  [[nodiscard]] virtual bool GetIsLongClick() const = 0;
  virtual void SetIsLongClick(bool value) = 0;
  virtual void AddLongClickAction(InterAction action) = 0;
  virtual void RemoveLongClickAction(const InterAction& action) = 0;
  // The small l in this name and in its removal twin is part of the interface; overrides and
  // callers must match it.
  virtual void AddlongClickUpAction(InterAction action) = 0;
  virtual void RemovelongClickUpAction(const InterAction& action) = 0;
  virtual void LongClickAction() = 0;
  virtual void LongClickUpAction() = 0;
};

// Start, movement and end each have their own list. Nothing here enforces their order, so whoever
// calls the three run methods must keep it.
class OnDrag {
 public:
  virtual ~OnDrag() = default;
  [[nodiscard]] virtual const InterActions& GetDragStartActions() const = 0;
  virtual void SetDragStartActions(InterActions value) = 0;
  [[nodiscard]] virtual const InterActions& GetDragActions() const = 0;
  virtual void SetDragActions(InterActions value) = 0;
  [[nodiscard]] virtual const InterActions& GetDragEndActions() const = 0;
  virtual void SetDragEndActions(InterActions value) = 0;
  virtual void AddDragStartAction(InterAction action) = 0;
  virtual void RemoveDragStartAction(const InterAction& action) = 0;
  virtual void AddDragAction(InterAction action) = 0;
  virtual void RemoveDragAction(const InterAction& action) = 0;
  virtual void AddDragEndAction(InterAction action) = 0;
  virtual void RemoveDragEndAction(const InterAction& action) = 0;
  virtual void DragStartAction() = 0;
  virtual void DragAction() = 0;
  virtual void DragEndAction() = 0;
};

}  // namespace torchfall
