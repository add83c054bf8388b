/*
 * Adds RetEntryParent and the four line panels to the caller's registry; the calls depend on no
 * state besides that registry.
 */
#include "game/ui/info/info_components.h"

#include "engine/assets/component_registry.h"
#include "game/ui/info/line_panels.h"
#include "game/ui/info/ret_entry_parent.h"

namespace torchfall {

void RegisterInfoPanelComponents(engine::ComponentRegistry& registry) {
  registry.Add<RetEntryParent>();
  registry.Add<NodeText>();
  registry.Add<NodeImageText>();
  registry.Add<NodeTextTwo>();
  registry.Add<NodeEntry>();
}

}  // namespace torchfall
