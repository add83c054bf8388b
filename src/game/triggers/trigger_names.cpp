/*
 * Translates between trigger states, their names and the names the dispatcher uses as keys. One
 * table indexed by state value serves both directions, so text parsed into a state leads back to
 * the same name, and TriggerKindOf reads the dispatcher's key from it. Two further tables sort
 * arbitrary names into trigger kinds, other game types and unknown ones. The lookups are exact and
 * case-sensitive, and the returned views point at string literals, so they stay valid for the
 * whole run.
 */
#include <array>
#include <charconv>
#include <string_view>

#include "game/triggers/my_interface_state.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

namespace {

// A name's position is its MyInterfaceState value: OnClick is 0, OnKill 3, OnFireChange 10.
// Parsing casts the position to the enum and naming indexes with the enum, so this order must
// change together with it. The entries from OnKill on must also equal the kInterfaceName of their
// interface, or TriggerKindOf would return a key that no list has.
constexpr std::array<std::string_view, 11> kStateNames = {
    "OnClick",     "OnLongClick", "OnDrag",       "OnKill",      "OnEquip",     "OnAtkEnemy",
    "OnEnemyKill", "OnRoundNext", "UseHpRestore", "UseGemStone", "OnFireChange"};

// Strips spaces and tabs only; a line break stays and makes the number parse fail.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Classes and interfaces of the game that own no trigger list; dispatch by one of these names
// finds the name but no list.
constexpr std::array<std::string_view, 40> kOtherGameTypes = {"OnClick",
                                                              "OnLongClick",
                                                              "OnDrag",
                                                              "OnBattle",
                                                              "OnAtk",
                                                              "OnAttributeChange",
                                                              "OnWeaponInterface",
                                                              "ScoreData",
                                                              "OnSynthesis",
                                                              "OnInsRetEntry",
                                                              "OnInsAddEntry",
                                                              "InterData",
                                                              "BattleData",
                                                              "FireData",
                                                              "OnEnemyKillData",
                                                              "OnAtkEnemyData",
                                                              "MyDropTimeData",
                                                              "AtkAttributeData",
                                                              "OnInsClassEntry",
                                                              "InterfaceMgr",
                                                              "InterfaceExpand",
                                                              "m_Interface",
                                                              "M_AttributeInterface",
                                                              "M_AttributeInterfaceExtension",
                                                              "InterScrBase",
                                                              "m_InterfaceAddEx",
                                                              "NodeAi",
                                                              "NodeAiEx",
                                                              "NodeTypeExt",
                                                              "SoldierAi",
                                                              "SoldierAiEx",
                                                              "WeaponAi",
                                                              "WeaponAiEx",
                                                              "WeaponQualityEx",
                                                              "PropAi",
                                                              "Player",
                                                              "GameMgr",
                                                              "BattleMgr",
                                                              "EnemyManager",
                                                              "MapManager"};

// Holds more than the states can reach: MyInterface, MyRoundStart and MyDropTime have no state and
// are found by name alone. Keep the array size equal to the number of entries, since a spare slot
// would be an empty view and an empty name would then resolve as a trigger kind.
constexpr std::array<std::string_view, 11> kTriggerKinds = {
    MyInterface::kInterfaceName,  OnKill::kInterfaceName,      OnEnemyKill::kInterfaceName,
    OnAtkEnemy::kInterfaceName,   OnRoundNext::kInterfaceName, OnEquip::kInterfaceName,
    MyRoundStart::kInterfaceName, MyDropTime::kInterfaceName,  UseHpRestore::kInterfaceName,
    UseGemStone::kInterfaceName,  OnFireChange::kInterfaceName};

}  // namespace

// The range check is made on the signed value, so negative states also give an empty name and
// never reach the index.
std::string_view MyInterfaceStateName(MyInterfaceState state) {
  const auto index = static_cast<std::int32_t>(state);
  if (index < 0 || index >= static_cast<std::int32_t>(kStateNames.size())) {
    return {};
  }
  return kStateNames[static_cast<std::size_t>(index)];
}

// Accepts a state's name or its number. The name must match without trimming, while a number may
// have blanks around it and a leading plus: " +7 " gives OnRoundNext. A number is not checked
// against the named states, so "42" yields a state for which MyInterfaceStateName and
// TriggerKindOf return empty; callers must allow for that.
std::optional<MyInterfaceState> ParseInterfaceState(std::string_view text) {
  for (std::size_t i = 0; i < kStateNames.size(); ++i) {
    if (text == kStateNames[i]) {
      return static_cast<MyInterfaceState>(i);
    }
  }
  const std::string_view number = Trim(text);
  std::int32_t value = 0;
  const char* begin = number.data();
  const char* end = number.data() + number.size();
  // std::from_chars accepts a minus but no plus, so the plus is skipped by hand.
  if (begin != end && *begin == '+') {
    ++begin;
  }
  // The whole text has to be consumed, which rejects "3x". A lone "+" or a number beyond 32 bits
  // sets the error and gives nullopt too.
  const auto [at, error] = std::from_chars(begin, end, value);
  if (number.empty() || error != std::errc() || at != end) {
    return std::nullopt;
  }
  return static_cast<MyInterfaceState>(value);
}

// Tests one contiguous range of the enum, so OnKill and OnEquip, which come before OnAtkEnemy, are
// not battle-wide. A state inserted inside the range becomes battle-wide without any change here.
bool IsBattleWideKind(MyInterfaceState state) {
  const auto value = static_cast<std::int32_t>(state);
  return value >= static_cast<std::int32_t>(MyInterfaceState::OnAtkEnemy) &&
         value <= static_cast<std::int32_t>(MyInterfaceState::OnFireChange);
}

// The lower bound shuts out OnClick, OnLongClick and OnDrag, which have names but no trigger list.
// The two bounds also keep the index inside the table: 7 gives "OnRoundNext", while 2 and 11 give
// an empty kind.
TriggerKind TriggerKindOf(int state) {
  if (state < static_cast<int>(MyInterfaceState::OnKill) ||
      state > static_cast<int>(MyInterfaceState::OnFireChange)) {
    return {};
  }
  return kStateNames[static_cast<std::size_t>(state)];
}

// No name stands in both tables, so the order of the two searches does not affect the answer. An
// input state such as "OnClick" comes out as OtherGameType although it is a valid state name.
GameNameKind ResolveGameName(std::string_view name) {
  for (std::string_view kind : kTriggerKinds) {
    if (name == kind) {
      return GameNameKind::TriggerInterface;
    }
  }
  for (std::string_view other : kOtherGameTypes) {
    if (name == other) {
      return GameNameKind::OtherGameType;
    }
  }
  return GameNameKind::Unknown;
}

}  // namespace torchfall
