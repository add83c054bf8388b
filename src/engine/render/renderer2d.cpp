/*
 * Keeps a renderer in the world's render list from enable until disable or destruction.
 */
#include "engine/render/renderer2d.h"

#include "engine/render/render_service.h"
#include "engine/scene/world.h"

namespace engine {

void Renderer2D::OnEnable() { World::Get().Service<RenderService>().Register(this); }

void Renderer2D::OnDisable() {
  if (World* world = World::Current()) {
    if (auto* service = world->FindService<RenderService>()) {
      service->Unregister(this);
    }
  }
}

// Unregister ignores a renderer already removed, so a second call changes nothing.
void Renderer2D::OnDestroy() { OnDisable(); }

}  // namespace engine
