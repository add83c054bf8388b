#pragma once
// The trigger kinds a table row may name, and how a row's text turns into one.

#include <cstdint>
#include <optional>
#include <string_view>

namespace torchfall {

enum class MyInterfaceState : std::int32_t {
  OnClick = 0,
  OnLongClick = 1,
  OnDrag = 2,
  OnKill = 3,
  OnEquip = 4,
  OnAtkEnemy = 5,
  OnEnemyKill = 6,
  OnRoundNext = 7,
  UseHpRestore = 8,
  UseGemStone = 9,
  OnFireChange = 10,
};

// The member's name ("OnRoundNext"); empty for a value outside 0 to 10.
[[nodiscard]] std::string_view MyInterfaceStateName(MyInterfaceState state);

// A row's kind text: a member name, spelled exactly, or a decimal number (spaces around it
// allowed; a number above 10 is kept, and attaches nothing). None for anything else.
[[nodiscard]] std::optional<MyInterfaceState> ParseInterfaceState(std::string_view text);

// Whether the kind is delivered battle-wide by InterfaceMgr (OnAtkEnemy to OnFireChange).
[[nodiscard]] bool IsBattleWideKind(MyInterfaceState state);

}  // namespace torchfall
