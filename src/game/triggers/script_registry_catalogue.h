#pragma once
// The behaviour scripts a table row may name, and what each one is made of: the handler slots
// its InterAwake fills, whether it can undo itself, and the parameters it reads. This is the
// one description of them: torchfall-tables checks rows against it, and a test holds every
// script the game registers to it. It needs no more of the game than the trigger kinds, so
// the table tool uses it without building the game.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "game/triggers/my_interface_state.h"

namespace torchfall {

// One catalogue entry. Parameters are written one letter each, in the order the script reads
// its pieces: i an integer, d a decimal, f a flag (True or False), t a text.
struct ScriptSignature {
  std::string_view name;
  // Handlers in m_ListAct after InterAwake.
  std::size_t slots = 1;
  // Whether it fills m_ListRemoveAct[0], which undoes it when an OnEquip row is detached.
  bool removal = false;
  std::string_view params;
  // The pieces after `params`: '\0' not read, 't' any number of texts, 'd' any number of
  // decimals.
  char rest = '\0';
  // The one kind its handlers are made for (a drag needs the three drag handlers, a long press
  // the press and the release), or none when any kind with enough slots will do.
  std::optional<MyInterfaceState> only_kind;
};

// name, slots, removal, parameters, the pieces after them, the one kind it serves.
inline constexpr std::nullopt_t kAnyKind = std::nullopt;
inline constexpr std::array<ScriptSignature, 23> kScriptSignatures = {{
    {"InterAddData", 1, true, "idit", '\0', kAnyKind},
    {"InterAddScore", 1, false, "", '\0', kAnyKind},
    {"interArrowAtk", 1, false, "iidit", '\0', kAnyKind},
    {"InterAtkUp", 1, false, "iiiit", '\0', kAnyKind},
    {"InterAudioPlayer", 3, false, "tfff", 't', kAnyKind},
    {"InterBattleClick", 1, false, "", '\0', kAnyKind},
    {"InterBoomAtkRestore", 1, false, "iiditt", '\0', kAnyKind},
    {"InterDarkAddValue", 1, false, "d", '\0', kAnyKind},
    {"InterDefUp", 1, false, "iiiit", '\0', kAnyKind},
    {"InterDragSynthesis", 3, false, "tt", '\0', MyInterfaceState::OnDrag},
    {"InterDropWeapon", 1, false, "", 'd', kAnyKind},
    {"InterEnemyAtk", 1, false, "diittt", '\0', kAnyKind},
    {"InterEnemyDefDown", 1, false, "dt", '\0', kAnyKind},
    {"InterFireChange", 1, false, "iit", '\0', kAnyKind},
    {"InterHpRestore", 1, false, "idit", '\0', kAnyKind},
    {"InterHpUp", 1, false, "iiiit", '\0', kAnyKind},
    {"InterInsNode", 1, false, "ditt", '\0', kAnyKind},
    {"InterRoundNext", 1, false, "", '\0', kAnyKind},
    {"InterSeeValueLongClick", 2, false, "t", '\0', MyInterfaceState::OnLongClick},
    {"InterStartInterface", 1, false, "t", '\0', kAnyKind},
    {"InterUseBox", 1, false, "i", '\0', kAnyKind},
    {"InterUseProp", 1, false, "i", '\0', kAnyKind},
    {"InterWeaponClick", 1, false, "t", '\0', kAnyKind},
}};

// The 23 script names of the catalogue, in its order.
inline constexpr std::array<std::string_view, kScriptSignatures.size()> kScriptCatalogue = [] {
  std::array<std::string_view, kScriptSignatures.size()> names{};
  std::ranges::transform(kScriptSignatures, names.begin(), &ScriptSignature::name);
  return names;
}();

// The entry of a script name, spelled exactly (names are case-sensitive), or null.
[[nodiscard]] constexpr const ScriptSignature* FindScriptSignature(std::string_view name) {
  const auto* found = std::ranges::find(kScriptSignatures, name, &ScriptSignature::name);
  return found == kScriptSignatures.end() ? nullptr : found;
}

// Whether a table row may name it (the catalogue), whether or not its script is built yet.
[[nodiscard]] constexpr bool IsCatalogueScript(std::string_view name) {
  return FindScriptSignature(name) != nullptr;
}

// How many of a script's handlers attaching under the kind takes (m_InterfaceAddEx): a tap one,
// a long press two (press, release), a drag three (start, move, end), OnKill none, and every
// other kind one. A kind number outside the enumeration attaches nothing.
[[nodiscard]] constexpr std::size_t SlotsReadBy(MyInterfaceState kind) {
  switch (kind) {
    case MyInterfaceState::OnLongClick:
      return 2;
    case MyInterfaceState::OnDrag:
      return 3;
    case MyInterfaceState::OnKill:
      return 0;
    case MyInterfaceState::OnClick:
    case MyInterfaceState::OnEquip:
    case MyInterfaceState::OnAtkEnemy:
    case MyInterfaceState::OnEnemyKill:
    case MyInterfaceState::OnRoundNext:
    case MyInterfaceState::UseHpRestore:
    case MyInterfaceState::UseGemStone:
    case MyInterfaceState::OnFireChange:
      return 1;
  }
  return 0;
}

}  // namespace torchfall
