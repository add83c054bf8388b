#include "game/battle/battle_mgr.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/nodes/node_ai.h"

namespace torchfall {

namespace {

template <class T>
T* ChildManager(engine::GameObject& root, std::string_view name) {
  engine::GameObject* child = root.FindChild(name);
  T* found = child != nullptr ? child->GetComponent<T>() : nullptr;
  if (found == nullptr) {
    engine::Log::Error(fmt::format("BattleMgr: child \"{}\" with a {} is missing", name, T::kTypeName));
  }
  return found;
}

}  // namespace

bool BattleMgr::OnBattleStart() {
  engine::GameObject& root = *gameObject();
  MapMgr = ChildManager<MapManager>(root, "MapMgr");
  if (!MapMgr) {
    return false;
  }
  MapMgr->MapOnStart();
  EnemyMgr = ChildManager<EnemyManager>(root, "EnemyMgr");
  TweenMgr = ChildManager<TweenQueueMgr>(root, "TweenQueueMgr");
  m_DropObjMgr = ChildManager<DropObjMgr>(root, "DropObjMgr");
  if (!EnemyMgr || !TweenMgr || !m_DropObjMgr) {
    return false;
  }
  m_DropObjMgr->OnDropObjAwake(EnemyMgr.Get());
  levelMgr = ChildManager<LevelMgr>(root, "LevelMgr");
  if (!levelMgr) {
    return false;
  }
  levelMgr->LevelMgrAwake(EnemyMgr.Get());
  // The boss's death opens the next level, inside the blow that killed it.
  engine::Ref<LevelMgr> levels = levelMgr;
  levelMgr->OnBossPlaced = [levels](engine::GameObject* boss, BattleData& battleData) {
    NodeAi* ai = boss->GetComponent<NodeAi>();
    if (ai == nullptr) {
      return;
    }
    InterActions actions = ai->GetOnKillActions();
    actions.Add(InterAction([levels, &battleData](InterData* /*data*/) {
      if (levels) {
        levels->LevelNext(battleData);
      }
    }));
    ai->SetOnKillActions(std::move(actions));
  };
  EnemyMgr->OnEnemyMgrStart(MapMgr.Get(), TweenMgr.Get());
  FireMgr = ChildManager<FireManager>(root, "FireMgr");
  if (!FireMgr) {
    return false;
  }
  FireMgr->OnFireAwake(EnemyMgr.Get(), nullptr);
  m_BattleData = BattleData(0, 0, 0, 0, 0, 0);
  levelMgr->LevelNext(m_BattleData);
  return true;
}

void BattleMgr::NextRound() {
  m_BattleData.RoundCount += 1;
  if (FireMgr) {
    FireMgr->FireChange(-1);
  }
  if (levelMgr) {
    levelMgr->RetryPendingBoss(m_BattleData);
  }
}

void BattleMgr::OnBattleEnd() {
  if (ended_) {
    return;
  }
  ended_ = true;
  engine::Destroy(gameObject());
}

}  // namespace torchfall
