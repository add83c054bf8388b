#pragma once
// A canvas: the root of a tree of UI elements. On the screen (with or without a camera) its
// rectangle is the 1080 x 1920 portrait reference scaled to the screen, matched on width by
// default (and always on a screen taller than 9:16, where the canvas grows in height), so
// "screen width" in layout is the reference width. In the world it is a
// rectangle placed like any object and seen through a camera.
//
// A screen canvas does not move with the camera: its elements' world positions are canvas
// units measured from the canvas's pivot (the screen centre), so x >= 0 is the right half of
// the screen. Turn them into pixels with WorldToScreen, not with the camera.

#include <cstdint>

#include "engine/core/enum_range.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENGINE_ENUM_RANGE(RenderMode, ScreenSpaceOverlay, WorldSpace)

class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas)

 public:
  Canvas() = default;
  ~Canvas() override = default;

  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  Vector2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height, in between blends them (as a logarithm).
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  [[nodiscard]] Camera* GetWorldCamera() const { return world_camera_.Get(); }
  void SetWorldCamera(Camera* camera) { world_camera_ = camera; }
  // The camera that sees this canvas: its own, else the main camera.
  [[nodiscard]] Camera* ViewCamera() const;

  [[nodiscard]] bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

  template <class V>
  static void VisitFields(V& v) {
    v(Field("renderMode", &Canvas::renderMode));
    v(Field("referenceResolution", &Canvas::referenceResolution));
    v(Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight));
    v(Field("sortingOrder", &Canvas::sortingOrder));
    v(Field("worldCamera", &Canvas::world_camera_));
  }
  // Whether no canvas above this one decides how it is mapped.
  [[nodiscard]] bool IsRootCanvas() const;
  [[nodiscard]] Canvas* RootCanvas() const;
  // Screen pixels per canvas unit (screen canvases; 1 in the world).
  [[nodiscard]] float ScaleFactor() const;
  [[nodiscard]] RectTransform* GetRectTransform() const;

  // World point of an element of this canvas to screen pixels, and back onto the canvas plane.
  [[nodiscard]] Vector2 WorldToScreen(Vector3 world) const;
  // The screen pixels a layout rectangle on this canvas covers (its corners' bounding box).
  [[nodiscard]] RectF ScreenRectOf(const RectTransform& rect) const;
  [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen) const;

  // Sizes a screen canvas to the screen; the UI service calls it every frame.
  void FitScreen();
  // Keeps the canvas's place in the render pass in step with its mode and sorting order.
  void SyncDrawer();

  // The root canvas that maps `object` (null when it is not under a canvas).
  static Canvas* Of(const class GameObject* object);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Camera> world_camera_;
  std::uint64_t drawer_ = 0;
  bool drawer_screen_ = true;
  int drawer_order_ = 0;
};

// Screen pixels per canvas unit of a screen canvas laid out for `reference` on `screen`: matched
// as `match_width_or_height` says on a screen as wide as the reference or wider, on the width
// on a taller one (so the canvas grows in height), times the player's UI scale.
float CanvasScaleFor(Vector2 screen, Vector2 reference, float match_width_or_height, float ui_scale);

// Fades a subtree and switches its interaction off without touching each element.
class CanvasGroup final : public Component {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  CanvasGroup() = default;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // When set, groups above this one are not consulted.
  bool ignoreParentGroups = false;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("alpha", &CanvasGroup::alpha));
    v(Field("interactable", &CanvasGroup::interactable));
    v(Field("blocksRaycasts", &CanvasGroup::blocksRaycasts));
    v(Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));
  }
};

}  // namespace engine
