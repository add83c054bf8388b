/*
 * Clones the battle from a resource prototype under this manager's own object, which is kept
 * across scene loads, and destroys the clone again when its set-up fails.
 */
#include "game/battle/game_mgr.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/battle/battle_mgr.h"
#include "game/core/res_mgr.h"

namespace torchfall {

void GameMgr::Start() {
  m_SettingData = GameSettingData{};
  engine::DontDestroyOnLoad(gameObject());
  engine::Application::SetTargetFrameRate(engine::Application::kNoFrameRateCap);
}

BattleMgr* GameMgr::GameStart() {
  const BattleMgr* prototype = ResMgr::GetInstance()->Load<BattleMgr>("Mgr/BattleMgr");
  if (prototype == nullptr) {
    engine::Log::Error("GameMgr: the battle resource \"Mgr/BattleMgr\" is missing or has no BattleMgr");
    return nullptr;
  }
  BattleMgr* battle = engine::Instantiate(*prototype, transform());
  battle->gameObject()->SetName(prototype->gameObject()->GetName());
  // Stored before OnBattleStart runs, so GetBattleMgr already returns this battle during its
  // set-up; that is why the failure branch has to clear the reference again.
  m_BattleMgr = battle;
  if (!battle->OnBattleStart()) {
    engine::Destroy(battle->gameObject());
    m_BattleMgr = nullptr;
    return nullptr;
  }
  return battle;
}

// NOLINTNEXTLINE(readability-make-member-function-const): ends the running battle
void GameMgr::GameOver() {
  if (m_BattleMgr) {
    m_BattleMgr->OnBattleEnd();
  }
}

}  // namespace torchfall
