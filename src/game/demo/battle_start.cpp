/*
 * Both start functions make the kept services first, then load their scene at once; the battle one
 * goes on to ask GameMgr for a battle.
 */
#include "game/demo/battle_start.h"

#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/battle/game_mgr.h"
#include "game/tables/binary_data_awake.h"
#include "game/ui/views/back_key.h"
#include "game/ui/views/start_view.h"

namespace torchfall {

void StartGameServices() {
  // An existing GameMgr stands for the whole set, so repeated calls make no second object.
  if (GameMgr::GetInstance() != nullptr) {
    return;
  }
  // The boot scene's kept object, short of the loading that would take us to the title.
  engine::GameObject* kept = engine::GameObject::Create("SceneLoadManager");
  // Without this the scene load that follows would destroy the services.
  engine::DontDestroyOnLoad(kept);
  kept->AddComponent<BinaryDataAwake>();
  kept->AddComponent<GameMgr>();
  kept->AddComponent<BackKeyViews>();
}

bool StartTitleScene() {
  StartGameServices();
  return engine::SceneManager::LoadScene(1) != nullptr;
}

bool StartBattleScene() {
  StartGameServices();
  if (engine::SceneManager::LoadScene(StartView::kBattleScene) == nullptr) {
    return false;
  }
  GameMgr* game = GameMgr::GetInstance();
  // On this failure the battle scene stays loaded.
  if (game == nullptr || game->GameStart() == nullptr) {
    engine::Log::Error("--scene battle: the battle did not start");
    return false;
  }
  return true;
}

}  // namespace torchfall
