#pragma once
// What the combat scripts share: the battle they act in (the player, its record, the board),
// removing a spent prop and letting the board fall, their sounds and effects, and the numbers
// and lines of their information-panel entries. With no battle running (a node under test, the
// table tool) the battle parts find nothing and do nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/triggers/on_ins_class_entry.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace torchfall {

class BattleMgr;
class NodeAi;
class Player;
struct EnemyData;

// The running battle as the battle manager, or null.
[[nodiscard]] BattleMgr* CombatBattle();
// The battle's player, or null.
[[nodiscard]] Player* CombatPlayer();
// The player's attribute record (its gem, bomb power and bomb range), or null.
[[nodiscard]] const EnemyData* CombatPlayerRecord();

// A spent node leaves the board now and its object goes half a second later.
void RemoveScriptNode(NodeAi* node);
// Takes one use off `count`; true when that was the last one (it was 1). Counts below 1 go on
// down and never end anything.
bool SpendLastUse(std::int32_t& count);

// Gravity for the whole board, queued behind what the animation queue already holds.
void LetMapFall();
// Puts a wait of `seconds` at the normal animation speed in the animation queue, so the next
// queued moves start that much later (the arrow's and the bomb's flight). It is animation: the
// player's speed scales it as it scales the moves (half at 2x, none at the instant speed).
void QueueWait(float seconds);

// Plays the clip at `path` ("Audio/射箭音") once as a sound effect, factor 1, through the run's
// AudioManager; nothing without a manager, and a path with no clip is logged.
void PlayScriptSound(std::string_view path);

// A number as an entry line writes it: whole values without a fraction ("15", "-3"), others
// with up to four decimals and no trailing zeros ("22.5", "0.25").
[[nodiscard]] std::string DecimalText(float value);

// The template's placeholders filled by name: a placeholder named in `values` gets its value,
// any other its bare name (the braces go).
[[nodiscard]] std::string FillPlaceholdersByName(
    std::string_view Template, const std::vector<std::pair<std::string, std::string>>& values);
// The first placeholders filled in order with `values`, whatever their names; the rest get their
// bare names.
[[nodiscard]] std::string FillPlaceholdersInOrder(std::string_view Template,
                                                  const std::vector<std::string>& values);

// A "NodeText" line with the text, sized to it, appended with its order key.
void AddScriptLine(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text);
// The same line without the sizing and the refresh (the arrow's two lines).
void AddUnsizedScriptLine(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text);

}  // namespace torchfall
