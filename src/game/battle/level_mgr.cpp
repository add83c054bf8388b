/*
 * Turns a level plan into nodes on the board. LevelNext works through the plan's enemies, then
 * hands the boss to SpawnBoss, which RetryPendingBoss reuses with the id kept in m_PendingBossID.
 * Until LevelMgrAwake has run, LevelNext only logs an error and a retry does nothing.
 */
#include "game/battle/level_mgr.h"

#include "engine/core/log.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/rules/level_rules.h"
#include "game/tables/binary_data_mgr.h"
#include "game/ui/prompt/ui_prompt.h"

namespace torchfall {

void LevelMgr::LevelMgrAwake(EnemyManager* EnemyMgr) {
  m_Level = BinaryDataMgr::GetInstance()->GetTable<LevelDataContainer>();
  m_EnemyMgr = EnemyMgr;
}

void LevelMgr::LevelNext(BattleData& battleData) {
  if (m_Level == nullptr || !m_EnemyMgr) {
    engine::Log::Error("LevelMgr: no level table or node owner; the level cannot start");
    return;
  }
  LevelPlan plan = torchfall::LevelNext(battleData, *m_Level);
  if (!plan.Error.empty()) {
    engine::Log::Error(plan.Error);
    return;
  }
  m_LevelInsDatas = std::move(plan.m_LevelInsDatas);
  UIPrompt::QueueText(LevelBanner(battleData, m_Level->dataDic.Count()), 300);
  // The result of each spawn is ignored: an enemy that finds no room is not retried, unlike the
  // boss.
  while (std::optional<LevelSpawnPick> pick = PickLevelSpawn(m_LevelInsDatas)) {
    m_RandomID = pick->m_RandomID;
    m_EnemyMgr->InsEnemyNode(pick->m_EnemyID, battleData.LevelPowerValue, true, true, true, true);
  }
  SpawnBoss(plan.InsBossID, battleData);
}

void LevelMgr::RetryPendingBoss(BattleData& battleData) {
  if (m_PendingBossID && m_EnemyMgr) {
    SpawnBoss(*m_PendingBossID, battleData);
  }
}

void LevelMgr::SpawnBoss(std::int32_t bossId, BattleData& battleData) {
  engine::GameObject* boss =
      m_EnemyMgr->InsEnemyNode(bossId, battleData.LevelPowerValue, true, true, true, true);
  if (boss == nullptr) {
    // Only a boss that found no room waits; one in no table would wait for ever.
    if (m_EnemyMgr->HasRow(bossId)) {
      // An empty optional differs from every id, so the first failure prompts; a retry passes the
      // stored id and stays silent.
      if (m_PendingBossID != bossId) {  // told once, not at every retry
        UIPrompt::QueueText("棋盘已满，首领稍后登场", 150);
      }
      m_PendingBossID = bossId;
    } else {
      m_PendingBossID.reset();
    }
    return;
  }
  // Cleared before the callback, so a boss left waiting by a level opened inside it is kept.
  m_PendingBossID.reset();
  if (OnBossPlaced) {
    OnBossPlaced(boss, battleData);
  }
}

}  // namespace torchfall
