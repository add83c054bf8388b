#pragma once
// What the table check knows of the behaviour scripts and trigger kinds: each script's handler
// slots and the parameters it reads. It mirrors the game's script registry until that
// registry can be asked directly.

#include <array>
#include <optional>
#include <string_view>

namespace torchfall::script_catalogue {

// The trigger kinds a row may name, by value, and how many handler slots each reads.
inline constexpr std::array<std::string_view, 11> kKinds = {
    "OnClick",     "OnLongClick", "OnDrag",       "OnKill",      "OnEquip",     "OnAtkEnemy",
    "OnEnemyKill", "OnRoundNext", "UseHpRestore", "UseGemStone", "OnFireChange"};
inline constexpr std::array<int, 11> kSlotsRead = {1, 2, 3, 0, 1, 1, 1, 1, 1, 1, 1};
inline constexpr int kOnLongClick = 1;
inline constexpr int kOnDrag = 2;
inline constexpr int kOnEquip = 4;

struct Script {
  std::string_view name;
  int slots;     // handlers in m_ListAct
  bool removal;  // has a removal handler (can be detached as OnEquip)
  // One letter per parameter read: i integer, d decimal, f flag, t text.
  std::string_view params;
  // Pieces after the fixed ones: 0 none read, 't' any number of texts, 'd' any number of decimals.
  char rest;
  int needs_kind;  // -1, or the one kind whose slots the script's handlers are made for
};

inline constexpr std::array<Script, 23> kScripts = {{
    {"InterAddData", 1, true, "idit", 0, -1},
    {"InterAddScore", 1, false, "", 0, -1},
    {"interArrowAtk", 1, false, "iidit", 0, -1},
    {"InterAtkUp", 1, false, "iiiit", 0, -1},
    {"InterAudioPlayer", 3, false, "tfff", 't', -1},
    {"InterBattleClick", 1, false, "", 0, -1},
    {"InterBoomAtkRestore", 1, false, "iiditt", 0, -1},
    {"InterDarkAddValue", 1, false, "d", 0, -1},
    {"InterDefUp", 1, false, "iiiit", 0, -1},
    {"InterDragSynthesis", 3, false, "tt", 0, kOnDrag},
    {"InterDropWeapon", 1, false, "", 'd', -1},
    {"InterEnemyAtk", 1, false, "diittt", 0, -1},
    {"InterEnemyDefDown", 1, false, "dt", 0, -1},
    {"InterFireChange", 1, false, "iit", 0, -1},
    {"InterHpRestore", 1, false, "idit", 0, -1},
    {"InterHpUp", 1, false, "iiiit", 0, -1},
    {"InterInsNode", 1, false, "ditt", 0, -1},
    {"InterRoundNext", 1, false, "", 0, -1},
    {"InterSeeValueLongClick", 2, false, "t", 0, kOnLongClick},
    {"InterStartInterface", 1, false, "t", 0, -1},
    {"InterUseBox", 1, false, "i", 0, -1},
    {"InterUseProp", 1, false, "i", 0, -1},
    {"InterWeaponClick", 1, false, "t", 0, -1},
}};

inline const Script* Find(std::string_view name) {
  for (const auto& s : kScripts) {
    if (s.name == name) {
      return &s;
    }
  }
  return nullptr;
}

}  // namespace torchfall::script_catalogue
