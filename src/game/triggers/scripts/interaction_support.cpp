/*
 * Helpers that find the running battle through CurrentBattleHost and assets through ResMgr, so
 * callers pass in neither. With no battle, the lookups give null or 0 and the board's fall is
 * skipped; a missing sound or effect is logged and dropped. The text helpers are independent of
 * the battle: they format a number or fill a template, and AddScriptLine adds finished text to a
 * caller's list. The only state kept here is the set of sound paths already reported.
 */
#include "game/triggers/scripts/interaction_support.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/assets/asset_database.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/rules/battle_data.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/ui/info/node_info_lines.h"

namespace torchfall::interaction_support {

namespace {

// The order key of every line a script adds.
constexpr std::int32_t kScriptLineOrder = 101;
// An effect is gone this long after it starts.
constexpr float kEffectSeconds = 2;

// The sound paths already reported missing in this run.
struct MissingSounds {
  std::set<std::string> paths;
};

}  // namespace

BattleMgr* Battle() { return dynamic_cast<BattleMgr*>(CurrentBattleHost()); }

Player* ThePlayer() {
  BattleMgr* battle = Battle();
  return battle != nullptr ? battle->GetPlayer() : nullptr;
}

// Asks the host interface rather than Battle(), so a host that is not a BattleMgr still supplies
// its value.
std::int32_t LevelPowerValue() {
  BattleHost* battle = CurrentBattleHost();
  return battle != nullptr ? battle->GetBattleData().LevelPowerValue : 0;
}

void RemoveNode(NodeAi* node) {
  if (node == nullptr) {
    return;
  }
  node->DestoryMap();
  node->DestorySelf();
}

void LetMapFall() {
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->MapDown(true);
  }
}

void PlaySound(const std::string& path) {
  engine::ClipPtr clip = ResMgr::GetInstance()->Load<engine::AudioClip>(path);
  if (!clip) {
    // insert().second is true only when the path was not yet in the set, so a sound requested on
    // every hit logs one warning, not hundreds.
    if (engine::RunState::Local<MissingSounds>().paths.insert(path).second) {
      engine::Log::Warning("声音资源不存在：" + path);
    }
    return;
  }
  PlayClip(clip);
}

void PlayClip(const engine::ClipPtr& clip) {
  // Through the manager, so the stored volumes, the re-trigger guard and the cap apply.
  AudioManager::PlaySound(clip);
}

void PlayEffectAt(const std::string& path, engine::Vector3 position) {
  auto* effect = ResMgr::GetInstance()->LoadIns<engine::ParticleSystem>(path);
  if (effect == nullptr) {
    engine::Log::Error("特效资源不存在：" + path);
    return;
  }
  engine::Transform* at = effect->transform();
  at->SetPosition(position);
  at->SetLocalScale({1, 1, 1});
  effect->Play();
  // Destroys the whole object, not just the particle component, so no empty object stays in the
  // scene.
  engine::Destroy(effect->gameObject(), kEffectSeconds);
}

void AddToCount(std::int32_t& count, std::int64_t amount) { count = SaturatedCount(count, amount); }

std::string DecimalText(double value) {
  const double rounded = std::round(value * 10000) / 10000;
  // Rounding a tiny negative such as -0.00001 gives -0.0, which would print with a minus sign; the
  // test swaps in plain zero.
  std::string text = fmt::format("{:.4f}", rounded == 0 ? 0.0 : rounded);
  // The point stops the stripping, so whole-number zeros survive: 100 goes "100.0000", "100.",
  // "100", and 12.5 goes "12.5000", "12.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

std::string FillTemplate(std::string_view Template, const std::map<std::string, std::string>& values) {
  std::vector<std::string> names = m_InterfaceAddEx::ExtractStrings(Template);
  for (std::string& name : names) {
    // Values replace names in place, so the list keeps its order and length: {"A", "B"} with only
    // A known as 3 becomes {"3", "B"}.
    if (const auto found = values.find(name); found != values.end()) {
      name = found->second;
    }
  }
  return m_InterfaceAddEx::ExSettractStrings(Template, names);
}

void AddScriptLine(std::vector<OnInsClassEntry>& lines, const std::string& text) {
  NodeInfoLines::AddText(lines, kScriptLineOrder, text);
}

}  // namespace torchfall::interaction_support
