/*
 * Maps points between world units and view pixels for an orthographic camera, and finds the camera
 * that counts as main. Cameras enter the world's RenderService list when enabled and leave it when
 * disabled, and main() searches that list. Both point conversions derive one pixels-per-unit scale
 * from the view size and the widened half height, so they share the same framing.
 */
#include "engine/render/camera.h"

#include "engine/render/render_service.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

Camera* Camera::main() {
  World* world = World::Current();
  if (world == nullptr) {
    return nullptr;
  }
  auto* service = world->FindService<RenderService>();
  if (service == nullptr) {
    return nullptr;
  }
  Camera* first = nullptr;
  for (Camera* camera : service->Cameras()) {
    if (camera->is_main_) {
      return camera;
    }
    if (first == nullptr) {
      first = camera;
    }
  }
  return first;
}

void Camera::OnEnable() { World::Get().Service<RenderService>().RegisterCamera(this); }
void Camera::OnDisable() {
  // Unlike enabling, this tolerates a missing world or service, since there is then no list to
  // leave.
  if (World* world = World::Current()) {
    if (auto* service = world->FindService<RenderService>()) {
      service->UnregisterCamera(this);
    }
  }
}

Vector2 Camera::ViewSize() const {
  World* world = World::Current();
  // Without a world, the portrait reference size stands in, so the conversions still have a scale.
  return world != nullptr ? world->Service<RenderService>().ViewSize() : Vector2{1080, 1920};
}

float Camera::ViewHalfHeight() const { return ViewHalfHeightFor(orthographic_size_, ViewSize()); }

float Camera::ViewHalfHeightFor(float orthographic_size, Vector2 view) {
  // A view taller than the portrait reference keeps the reference's width in the world, so
  // what fitted across still fits; the extra height shows more above and below.
  if (view.x <= 0 || view.y <= 0) {
    return orthographic_size;
  }
  // A 1080x2400 view gives 2.222 / 1.778 = 1.25, so size 5 becomes 6.25 and the width stays 5.625
  // units.
  const float tallness = (view.y / view.x) / (kReferenceHeight / kReferenceWidth);
  return tallness > 1 ? orthographic_size * tallness : orthographic_size;
}

float Camera::PixelsPerUnit() const { return ViewSize().y / (2.0f * ViewHalfHeight()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 view = ViewSize();
  const float ppu = view.y / (2.0f * ViewHalfHeightFor(orthographic_size_, view));
  const Vector3 eye = transform()->GetPosition();
  return {(world.x - eye.x) * ppu + view.x * 0.5f, (world.y - eye.y) * ppu + view.y * 0.5f, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector2 view = ViewSize();
  const float ppu = view.y / (2.0f * ViewHalfHeightFor(orthographic_size_, view));
  const Vector3 eye = transform()->GetPosition();
  // Undoes WorldToScreenPoint in x and y only: z here is an offset from the camera, not a world z.
  return {(screen.x - view.x * 0.5f) / ppu + eye.x, (screen.y - view.y * 0.5f) / ppu + eye.y,
          eye.z + screen.z};
}

}  // namespace engine
