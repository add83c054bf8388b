#pragma once
// What the interaction scripts share: the running battle and its player, taking a node off the
// board, the board's fall, a sound by resource path, the merge effect, and the lines they add
// to a node's information panel.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/triggers/on_ins_class_entry.h"

namespace engine {
class AudioClip;
}  // namespace engine

namespace torchfall {

class BattleMgr;
class NodeAi;
class Player;

namespace interaction_support {

// The battle manager of the running battle, or null (no battle, or a stand-in host).
[[nodiscard]] BattleMgr* Battle();
// Its player, or null.
[[nodiscard]] Player* ThePlayer();
// The level power of the running battle; 0 with none.
[[nodiscard]] std::int32_t LevelPowerValue();

// Frees the node's cells, then destroys it half a second later.
void RemoveNode(NodeAi* node);
// The whole board falls, queued in the animation queue.
void LetMapFall();

// Plays the clip at the resource path once, as a sound effect at factor 1 through the run's
// AudioManager (nothing without one); a path with no clip plays nothing and says so in the log
// once per path.
void PlaySound(const std::string& path);
// Plays a clip once in the same way; nothing for a null clip.
void PlayClip(const std::shared_ptr<const engine::AudioClip>& clip);

// An instance of the particle template at `path`, at `position` with scale 1, playing, gone
// 2 seconds later; nothing (logged) when the path names no template.
void PlayEffectAt(const std::string& path, engine::Vector3 position);

// Adds to a statistic, held at plus or minus kMostCount: a table may give a count of 2^31,
// and a counter that wrapped would show a negative score.
void AddToCount(std::int32_t& count, std::int64_t amount);

// A decimal as a line shows it: whole values with no fraction ("8", "12.5", "-0.25"), at most
// four places after the point.
[[nodiscard]] std::string DecimalText(double value);
// The template with each placeholder the script knows replaced by its value and every other
// one by its bare name (see m_InterfaceAddEx::ExSettractStrings).
[[nodiscard]] std::string FillTemplate(std::string_view Template,
                                       const std::map<std::string, std::string>& values);
// One "NodeText" line with the text, at the order every script line has (101).
void AddScriptLine(std::vector<OnInsClassEntry>& lines, const std::string& text);

}  // namespace interaction_support
}  // namespace torchfall
