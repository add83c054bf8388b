/*
 * Adds both 2D collider types and the touch area to the registry the caller passes.
 */
#include "engine/input/input_assets.h"

#include "engine/input/collider2d.h"
#include "engine/input/touch_selectable.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
  registry.Add<BoxCollider2D>();
  registry.Add<CircleCollider2D>();
  registry.Add<TouchSelectable>();
}

}  // namespace engine
