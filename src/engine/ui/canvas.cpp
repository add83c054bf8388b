/*
 * Converts between world points and screen pixels for a tree of UI elements, and keeps the canvas
 * registered for drawing. On the screen, one scale factor both sizes the rectangle and converts
 * points in either direction, so layout and pixels agree; in the world a camera does the
 * conversion. Enabling registers the canvas with the UI service, fits it and adds its drawer, and
 * disabling takes both registrations back. A screen canvas nested in another registers too, but is
 * neither fitted nor drawn by its own drawer.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

Camera* Canvas::ViewCamera() const {
  if (Camera* own = world_camera_.Get()) {
    return own;
  }
  return Camera::main();
}

// A world canvas is its own root even when nested, while a screen canvas gives way to a canvas of
// either kind above it.
bool Canvas::IsRootCanvas() const {
  if (renderMode == RenderMode::WorldSpace || gameObject() == nullptr) {
    return true;
  }
  for (const GameObject* at = gameObject()->GetParent(); at != nullptr; at = at->GetParent()) {
    if (at->GetComponent<Canvas>() != nullptr) {
      return false;
    }
  }
  return true;
}

// Starts at `object` itself and passes over nested screen canvases, so their elements are mapped
// by the outer canvas.
Canvas* Canvas::Of(const GameObject* object) {
  for (const GameObject* at = object; at != nullptr; at = at->GetParent()) {
    if (auto* canvas = at->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
      return canvas;
    }
  }
  return nullptr;
}

Canvas* Canvas::RootCanvas() const { return Of(gameObject()); }

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

float Canvas::ScaleFactor() const {
  if (!IsScreenSpace()) {
    return 1;
  }
  const Vector2 screen = World::Get().Service<PlatformService>().GetScreenSize();
  // A size that is not positive has no usable ratio or logarithm; 1 also keeps the divisions by
  // this factor valid.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  return CanvasScaleFor(screen, referenceResolution, matchWidthOrHeight, Ui::Service().GetUiScale());
}

float CanvasScaleFor(Vector2 screen, Vector2 reference, float match_width_or_height, float ui_scale) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1;
  }
  // Blending in log space keeps a half-and-half match fair to both axes.
  const float by_width = std::log2(screen.x / reference.x);
  const float by_height = std::log2(screen.y / reference.y);
  // A screen taller than the reference is matched on its width, whatever the canvas asks: the
  // canvas keeps the reference width and takes the extra height, for the layout's anchors to
  // share out (a blend would shrink the width and cut the sides off).
  const bool taller = screen.y * reference.x > reference.y * screen.x;
  // With a 1080 x 1920 reference, a 2160 x 960 screen at match 0.5 blends logs 1 and -1 to 0, a
  // scale of 1, where averaging the ratios 2 and 0.5 would give 1.25. A 1080 x 2400 screen is
  // taller, so it also gets 1 and the canvas becomes 2400 high.
  const float scale =
      taller ? std::exp2(by_width) : std::exp2(Lerp(by_width, by_height, Clamp01(match_width_or_height)));
  return scale * (ui_scale > 0 ? ui_scale : 1);
}

// NOLINTNEXTLINE(readability-make-member-function-const): it resizes this canvas's own rect
void Canvas::FitScreen() {
  if (!IsScreenSpace() || !IsRootCanvas()) {
    return;
  }
  RectTransform* rect = GetRectTransform();
  if (rect == nullptr) {
    return;
  }
  const Vector2 screen = World::Get().Service<PlatformService>().GetScreenSize();
  const float scale = ScaleFactor();
  const Vector2 size{screen.x / scale, screen.y / scale};
  // Runs every frame, so the rectangle is written only when its size is off or its anchors are
  // apart.
  if (rect->GetSizeDelta() != size || rect->GetAnchorMin() != rect->GetAnchorMax()) {
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
  }
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  if (!IsScreenSpace()) {
    const Camera* camera = ViewCamera();
    return camera ? camera->WorldToScreenPoint(world).xy() : Input::WorldToScreen(world).xy();
  }
  const RectTransform* rect = GetRectTransform();
  if (rect == nullptr) {
    return world.xy();
  }
  const Vector3 local = rect->InverseTransformPoint(world);
  const RectF area = rect->GetRect();
  const float scale = ScaleFactor();
  // `area` is measured from the pivot, so subtracting its corner moves the origin there: in a
  // 1080-wide canvas with a centred pivot, local x 0 becomes 540 units, or 1080 pixels at scale 2.
  return {(local.x - area.x) * scale, (local.y - area.y) * scale};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  const RectTransform* rect = GetRectTransform();
  if (!IsScreenSpace()) {
    const Camera* camera = ViewCamera();
    Vector3 world =
        camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Input::ScreenToWorld(screen);
    // The depth is the canvas's own, not the camera's, so the point lands at the canvas's z.
    world.z = rect ? rect->GetPosition().z : 0;
    return world;
  }
  if (rect == nullptr) {
    return Vector3(screen);
  }
  const RectF area = rect->GetRect();
  const float scale = ScaleFactor();
  return rect->TransformPoint({screen.x / scale + area.x, screen.y / scale + area.y, 0});
}

void Canvas::Awake() {
  // Without a RectTransform, GetRectTransform returns null and FitScreen does nothing.
  if (gameObject() != nullptr && dynamic_cast<RectTransform*>(gameObject()->transform()) == nullptr) {
    gameObject()->ReplaceTransform<RectTransform>();
  }
}

void Canvas::OnEnable() {
  UiService& ui = Ui::Service();
  ui.AddCanvas(this);
  FitScreen();
  SyncDrawer();
}

// A `drawer_` of 0 means none is registered. A new sorting order is passed to the existing drawer,
// but the stage is given only at registration, so switching between screen and world removes the
// drawer and adds another.
void Canvas::SyncDrawer() {
  RenderService& render = World::Get().Service<RenderService>();
  if (drawer_ != 0 && drawer_screen_ == IsScreenSpace()) {
    if (drawer_order_ != sortingOrder) {
      render.SetDrawerOrder(drawer_, sortingOrder);
      drawer_order_ = sortingOrder;
    }
    return;
  }
  if (drawer_ != 0) {
    render.RemoveDrawer(drawer_);
  }
  drawer_screen_ = IsScreenSpace();
  drawer_order_ = sortingOrder;
  drawer_ = render.AddDrawer(drawer_screen_ ? RenderStage::Screen : RenderStage::WorldCanvas, sortingOrder,
                             [this](DrawList& list, const Camera*) {
                               // Asked at each draw, so moving the canvas under another one takes
                               // effect without registering again.
                               if (IsRootCanvas()) {
                                 Ui::Service().DrawCanvas(*this, list);
                               }
                             });
}

// The drawer's callback holds a bare `this`, so it must be removed before the canvas goes. The
// world and its services may already be gone here, hence the lookups that can return null.
void Canvas::OnDisable() {
  if (World* world = World::Current()) {
    if (auto* ui = world->FindService<UiService>()) {
      ui->RemoveCanvas(this);
    }
    if (auto* render = world->FindService<RenderService>(); render != nullptr && drawer_ != 0) {
      render->RemoveDrawer(drawer_);
    }
  }
  // Lets SyncDrawer register afresh when the canvas is enabled again.
  drawer_ = 0;
}

RectF Canvas::ScreenRectOf(const RectTransform& rect) const {
  const auto corners = rect.GetWorldCorners();
  // Starting from a real corner, not from zero, keeps the screen origin out of the box.
  Vector2 lo = WorldToScreen(corners[0]);
  Vector2 hi = lo;
  for (const Vector3& corner : corners) {
    const Vector2 s = WorldToScreen(corner);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return RectF::FromMinMax(lo, hi);
}

}  // namespace engine
