/*
 * Passes a trigger name from the load string on to the battle's interface manager. InterAwake
 * stores the name, and InterStart looks the manager up afresh on each run instead of keeping a
 * pointer to it.
 */
#include "game/triggers/scripts/inter_start_interface.h"

#include "game/triggers/battle_host.h"
#include "game/triggers/interface_mgr.h"
#include "game/triggers/script_params.h"

namespace torchfall {

void InterStartInterface::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterStartInterface::InterStart);
  StartInterfaceName = ParamText(SplitParameters(LoadData), 0);
}

// NOLINTNEXTLINE(readability-make-member-function-const): a handler slot takes a non-const method
void InterStartInterface::InterStart(InterData* /*data*/) {
  BattleHost* battle = CurrentBattleHost();
  // With no battle host or no manager the trigger does nothing.
  InterfaceMgr* mgr = battle != nullptr ? battle->GetInterfaceMgr() : nullptr;
  if (mgr != nullptr) {
    mgr->OnStartInterfaceByName(StartInterfaceName, nullptr);
  }
}

}  // namespace torchfall
