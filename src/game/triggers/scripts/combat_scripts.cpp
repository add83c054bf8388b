/*
 * Enters the ten combat scripts, from the arrow and the bomb to the gems and the enemy effects, in
 * a registry that the caller owns.
 */
#include "game/triggers/script_registry.h"
#include "game/triggers/scripts/inter_arrow_atk.h"
#include "game/triggers/scripts/inter_atk_up.h"
#include "game/triggers/scripts/inter_boom_atk_restore.h"
#include "game/triggers/scripts/inter_dark_add_value.h"
#include "game/triggers/scripts/inter_def_up.h"
#include "game/triggers/scripts/inter_enemy_atk.h"
#include "game/triggers/scripts/inter_enemy_def_down.h"
#include "game/triggers/scripts/inter_fire_change.h"
#include "game/triggers/scripts/inter_hp_restore.h"
#include "game/triggers/scripts/inter_hp_up.h"

namespace torchfall {

// A new combat script needs its header included above and its own Add line here; the score,
// equipment and audio scripts are not entered by this function.
void RegisterCombatScripts(ScriptRegistry& registry) {
  registry.Add<interArrowAtk>();
  registry.Add<InterBoomAtkRestore>();
  registry.Add<InterEnemyAtk>();
  registry.Add<InterAtkUp>();
  registry.Add<InterDefUp>();
  registry.Add<InterHpUp>();
  registry.Add<InterHpRestore>();
  registry.Add<InterDarkAddValue>();
  registry.Add<InterEnemyDefDown>();
  registry.Add<InterFireChange>();
}

}  // namespace torchfall
