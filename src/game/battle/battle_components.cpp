/*
 * Makes the battle's manager components known to the registry by type alone, with no custom
 * property steps, so it must run before a template naming one is built.
 */
#include "game/battle/battle_components.h"

#include "engine/assets/component_registry.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"

namespace torchfall {

void RegisterBattleComponents(engine::ComponentRegistry& registry) {
  registry.Add<GameMgr>();
  registry.Add<BattleMgr>();
  registry.Add<MapManager>();
  registry.Add<EnemyManager>();
  registry.Add<TweenQueueMgr>();
  registry.Add<DropObjMgr>();
  registry.Add<LevelMgr>();
  registry.Add<FireManager>();
}

}  // namespace torchfall
