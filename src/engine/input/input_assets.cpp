#include "engine/input/input_assets.h"

#include "engine/input/collider2d.h"
#include "engine/input/touch_selectable.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
  registry.Add<BoxCollider2D>()
      .Property<Vector2>("size", [](BoxCollider2D& c, Vector2 v) { c.size = v; })
      .Property<Vector2>("offset", [](BoxCollider2D& c, Vector2 v) { c.offset = v; });
  registry.Add<CircleCollider2D>()
      .Property<float>("radius", [](CircleCollider2D& c, float v) { c.radius = v; })
      .Property<Vector2>("offset", [](CircleCollider2D& c, Vector2 v) { c.offset = v; });
  registry.Add<TouchSelectable>()
      .Property<SelectType>("selectOn", [](TouchSelectable& s, SelectType v) { s.selectOn = v; })
      .Property<float>("holdTime", [](TouchSelectable& s, float v) { s.holdTime = v; })
      .Property<bool>("deselectOnUp", [](TouchSelectable& s, bool v) { s.deselectOnUp = v; })
      .Property<bool>("ignoreStartedOverGui", [](TouchSelectable& s, bool v) { s.ignoreStartedOverGui = v; });
}

}  // namespace engine
