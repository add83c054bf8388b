/*
 * Connects two node scripts to the running battle and lists the interaction script types for the
 * registry. Both awake methods run the base awake first, keep the parameter string in Data and
 * hand their start method to AddAct. The start methods fetch the current battle host when they run
 * and keep nothing from it, so a trigger raised with no battle running does nothing.
 */
#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/script_registry.h"
#include "game/triggers/scripts/inter_add_data.h"
#include "game/triggers/scripts/inter_add_score.h"
#include "game/triggers/scripts/inter_audio_player.h"
#include "game/triggers/scripts/inter_battle_click.h"
#include "game/triggers/scripts/inter_drag_synthesis.h"
#include "game/triggers/scripts/inter_drop_weapon.h"
#include "game/triggers/scripts/inter_ins_node.h"
#include "game/triggers/scripts/inter_round_next.h"
#include "game/triggers/scripts/inter_see_value_long_click.h"
#include "game/triggers/scripts/inter_start_interface.h"
#include "game/triggers/scripts/inter_use_box.h"
#include "game/triggers/scripts/inter_use_prop.h"
#include "game/triggers/scripts/inter_weapon_click.h"

namespace torchfall {

void InterBattleClick::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterBattleClick::InterStart);
}

void InterBattleClick::InterStart(InterData* /*data*/) {
  BattleHost* battle = CurrentBattleHost();
  NodeAi* node = m_NodeAi.Get();
  if (battle == nullptr || node == nullptr) {
    return;
  }
  // The cast goes sideways from the node to the OnBattle interface, so a node that does not
  // implement it is passed over silently.
  if (auto* enemy = dynamic_cast<OnBattle*>(node)) {
    battle->OnBattleWith(enemy);
  }
}

void InterRoundNext::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterRoundNext::InterStart);
}

void InterRoundNext::InterStart(InterData* /*data*/) {
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->NextRound();
  }
}

// The script types are named one by one here, and RegisterCombatScripts adds its own group in the
// middle. A new script class needs a line in one of the two to be added by this call.
void RegisterGameScripts(ScriptRegistry& registry) {
  registry.Add<InterBattleClick>();
  registry.Add<InterRoundNext>();
  registry.Add<InterSeeValueLongClick>();
  RegisterCombatScripts(registry);
  registry.Add<InterDragSynthesis>();
  registry.Add<InterUseBox>();
  registry.Add<InterUseProp>();
  registry.Add<InterDropWeapon>();
  registry.Add<InterInsNode>();
  registry.Add<InterAddData>();
  registry.Add<InterAddScore>();
  registry.Add<InterAudioPlayer>();
  registry.Add<InterStartInterface>();
  registry.Add<InterWeaponClick>();
}

}  // namespace torchfall
