/*
 * Strikes the first nodes of the board that can take a blow, with a value built on the player's
 * attack. InterStart works in two passes: it gathers the targets into m_OnAtks, then plays the
 * effect and deals the blow to each, so the second pass does not walk the board's own list while
 * blows land. BlowValue serves both the strike and the description line.
 */
#include "game/triggers/scripts/inter_enemy_atk.h"

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/rules/stat_math.h"
#include "game/core/ins_manager.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/script_param_reader.h"

namespace torchfall {

void InterEnemyAtk::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterEnemyAtk::InterStart);
  ReadCatalogueParams<InterEnemyAtk>(LoadData, AtkMultValue, AtkValue, AtkEnemyCount, InsEntryStr, LoadPath,
                                     LoadName);
}

std::int32_t InterEnemyAtk::BlowValue() const {
  const Player* player = CombatPlayer();
  const float atk = player != nullptr ? static_cast<float>(player->GetAtk()) : 0.0f;
  // Just the product is truncated, before the flat value is added: 1.5 x 5 is cut to 7, and an
  // AtkValue of 2 makes 9. Without a player the attack counts as 0.
  return WrapAdd(AtkValue, TruncateToStat(static_cast<double>(AtkMultValue * atk)));
}

namespace {

// A copy of the effect from the pool at the target, played, and given back 5 s later.
void PlayEffectAt(const engine::TemplatePtr& effect, engine::Vector3 at) {
  if (!effect) {
    return;
  }
  InsManager* pools = InsManager::GetInstance();
  engine::GameObject* copy = pools->InsGameObject(effect.get(), nullptr);
  if (copy == nullptr) {
    return;
  }
  copy->transform()->SetPosition(at);
  if (auto* animator = copy->GetComponent<engine::Animator>()) {
    animator->SetTrigger("Play");
  }
  engine::Ref<engine::GameObject> held(copy);
  // The template is captured because the copy must go back under the same one it was taken with.
  // The check on held passes over a copy that has gone during the wait.
  engine::tween::Wait(5.0f)->OnComplete([effect, held] {
    if (InsManager* owner = InsManager::GetInstance(); owner != nullptr && held) {
      owner->DisGameObject(effect.get(), held.Get());
    }
  });
}

}  // namespace

void InterEnemyAtk::InterStart(InterData* /*data*/) {
  // An empty result costs just the effect: PlayEffectAt returns at once and the blow still lands.
  m_Animator = ResMgr::GetInstance()->Load<engine::GameObject>(LoadPath + LoadName);
  Current_AtkCount = 0;
  const Player* player = CombatPlayer();
  const AtkAttributeData blow(BlowValue(), player != nullptr ? player->GetName() : std::string());
  m_OnAtks.clear();
  BattleMgr* battle = CombatBattle();
  if (battle != nullptr && battle->EnemyMgr) {
    for (engine::GameObject* object : battle->EnemyMgr->m_Nodes()) {
      NodeAi* node = object != nullptr ? object->GetComponent<NodeAi>() : nullptr;
      auto* target = dynamic_cast<OnAtk*>(node);
      if (target == nullptr) {
        continue;
      }
      m_OnAtks.push_back({target, node->CenterPosition, engine::Ref<engine::Component>(node)});
      Current_AtkCount = WrapAdd(Current_AtkCount, 1);
      // Tested after the target is added, so a count of 0 or 1 gives one target, and 3 stops after
      // the third.
      if (Current_AtkCount >= AtkEnemyCount) {
        break;
      }
    }
  }
  for (const InsEnemyAtkData& struck : m_OnAtks) {
    if (!struck.m_Node) {
      continue;
    }
    PlayEffectAt(m_Animator, struck.m_Pos);
    struck.m_Atk->AtkCompute(blow, struck.m_Pos, false);
  }
  // The board falls once, after the last blow, and also when there was no target.
  LetMapFall();
}

std::vector<std::string> InterEnemyAtk::LineTexts() {
  Current_AtkValue = BlowValue();
  return {FillPlaceholdersByName(
      InsEntryStr, {{"0", std::to_string(Current_AtkValue)}, {"1", std::to_string(AtkEnemyCount)}})};
}

void InterEnemyAtk::OnInsEntry(std::vector<OnInsClassEntry>& lines) {
  AddScriptLine(lines, 101, LineTexts().front());
}

EntryAction InterEnemyAtk::GetAddInsEntryAct() {
  return {std::static_pointer_cast<InterEnemyAtk>(shared_from_this()), &InterEnemyAtk::OnInsEntry};
}

}  // namespace torchfall
