#include "game/timing/timing_components.h"

#include "engine/assets/component_registry.h"
#include "game/timing/time_drop_round_mgr.h"

namespace torchfall {

// The scheduler's own component is made on demand and never authored, so it stays out.
void RegisterTimingComponents(engine::ComponentRegistry& registry) { registry.Add<TimeDropRoundMgr>(); }

}  // namespace torchfall
