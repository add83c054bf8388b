/*
 * Helpers that keep no state of their own: each call looks up the current battle afresh. The
 * lookups chain from battle to player to record, and a null at one link passes down to the next,
 * so callers must test what they get. The text helpers turn numbers and templates into the strings
 * that panel lines show.
 */
#include "game/triggers/scripts/combat_support.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/audio_manager.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/rules/stat_math.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/node_info_lines.h"

namespace torchfall {

// Null both when no host is running and when the host is some other kind of BattleHost.
BattleMgr* CombatBattle() { return dynamic_cast<BattleMgr*>(CurrentBattleHost()); }

Player* CombatPlayer() {
  BattleMgr* battle = CombatBattle();
  return battle != nullptr ? battle->GetPlayer() : nullptr;
}

// Points into the player's live record, not a copy, so read it at once rather than keep it.
const EnemyData* CombatPlayerRecord() {
  Player* player = CombatPlayer();
  return player != nullptr && player->l_Soldierbase ? &player->l_Soldierbase->m_Data : nullptr;
}

void RemoveScriptNode(NodeAi* node) {
  if (node == nullptr) {
    return;
  }
  node->DestoryMap();
  node->DestorySelf();
}

bool SpendLastUse(std::int32_t& count) {
  // Tested before the subtraction: 1 returns true and leaves 0, while 0 returns false and leaves
  // -1.
  const bool last = count == 1;
  count = WrapSub(count, 1);
  return last;
}

void LetMapFall() {
  // Uses the host interface directly, so the fall does not depend on the host being a BattleMgr.
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->MapDown(true);
  }
}

void QueueWait(float seconds) {
  BattleMgr* battle = CombatBattle();
  if (battle == nullptr || !battle->TweenMgr) {
    return;
  }
  engine::TweenPtr wait = engine::tween::Wait(TweenQueueMgr::AtSpeed(seconds));
  // Paused before it is queued, so its time does not run out while earlier entries are still
  // playing.
  wait->Pause();
  wait->SetAutoKill(false);
  battle->TweenMgr->AddAnimation(wait, 1);
}

void PlayScriptSound(std::string_view path) {
  // Through the manager, so the stored volumes, the re-trigger guard and the cap apply.
  AudioManager::PlaySound(path);
}

std::string DecimalText(float value) {
  // Single-precision products such as 0.3 x 100 land a hair off the whole number they mean.
  const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
  // Four fixed decimals guarantee a point where the trimming stops: 100 goes "100.0000", "100.",
  // "100", never "1".
  std::string text = fmt::format("{:.4f}", rounded);
  while (text.back() == '0') {
    text.pop_back();
  }
  if (text.back() == '.') {
    text.pop_back();
  }
  // A tiny negative such as -0.00001 rounds to negative zero and would otherwise show as "-0".
  return text == "-0" ? "0" : text;
}

std::string FillPlaceholdersByName(std::string_view Template,
                                   const std::vector<std::pair<std::string, std::string>>& values) {
  // Names are overwritten in place and handed back by position, so an unmatched one stays as its
  // own text. If `values` repeats a name, the first pair wins.
  std::vector<std::string> names = m_InterfaceAddEx::ExtractStrings(Template);
  for (std::string& name : names) {
    for (const auto& [known, value] : values) {
      if (name == known) {
        name = value;
        break;
      }
    }
  }
  return m_InterfaceAddEx::ExSettractStrings(Template, names);
}

std::string FillPlaceholdersInOrder(std::string_view Template, const std::vector<std::string>& values) {
  std::vector<std::string> names = m_InterfaceAddEx::ExtractStrings(Template);
  // Stops at the shorter list: surplus values are ignored, and a third placeholder with two values
  // keeps its name.
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
    names[i] = values[i];
  }
  return m_InterfaceAddEx::ExSettractStrings(Template, names);
}

void AddScriptLine(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text) {
  NodeInfoLines::AddText(lines, order, text);
}

void AddUnsizedScriptLine(std::vector<OnInsClassEntry>& lines, std::int32_t order, const std::string& text) {
  auto* line = ResMgr::GetInstance()->LoadIns<NodeText>("NodeText");
  if (line == nullptr) {
    return;
  }
  line->OnStart();
  if (line->m_text) {
    line->m_text->SetText(text);
  }
  if (auto* rect = dynamic_cast<engine::RectTransform*>(line->transform())) {
    lines.emplace_back(order, rect);
  }
}

}  // namespace torchfall
