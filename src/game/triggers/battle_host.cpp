#include "game/triggers/battle_host.h"

#include "engine/core/run_state.h"
#include "engine/scene/object.h"

namespace torchfall {

namespace {

// The host and the component whose life it shares; the reference tests false once the
// battle is gone, so a host of an ended battle is never handed out.
struct CurrentHost {
  engine::Ref<engine::Component> owner;
  BattleHost* host = nullptr;
};

// Each run has its own: a new world starts with no battle.
CurrentHost& Current() { return engine::RunState::Local<CurrentHost>(); }

}  // namespace

BattleHost* CurrentBattleHost() {
  CurrentHost& current = Current();
  return current.owner ? current.host : nullptr;
}

void SetCurrentBattleHost(engine::Component* owner, BattleHost* host) {
  CurrentHost& current = Current();
  current.owner = (host != nullptr) ? owner : nullptr;
  current.host = (owner != nullptr) ? host : nullptr;
}

}  // namespace torchfall
