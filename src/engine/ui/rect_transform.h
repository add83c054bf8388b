#pragma once
// A layout rectangle: a transform whose position follows anchors in its parent's rectangle.
// anchoredPosition is the pivot's offset from the anchor reference point; sizeDelta is how
// much bigger the rectangle is than the span between its anchors. Swap it in with
// GameObject::ReplaceTransform<RectTransform>(). Units are canvas units (the 1080-wide
// reference on screen canvases).

#include <array>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/scene/transform.h"

namespace engine {

class RectTransform : public Transform {
  ENGINE_COMPONENT(RectTransform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;
  ~RectTransform() override = default;

  [[nodiscard]] Vector2 GetAnchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vector2 anchor);
  [[nodiscard]] Vector2 GetAnchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vector2 anchor);
  [[nodiscard]] Vector2 GetPivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  [[nodiscard]] Vector2 GetAnchoredPosition() const { return anchored_position_; }
  void SetAnchoredPosition(Vector2 position);
  [[nodiscard]] Vector2 GetSizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vector2 size);
  // Edges of the rectangle relative to its anchors (lower left, upper right).
  [[nodiscard]] Vector2 GetOffsetMin() const;
  void SetOffsetMin(Vector2 offset);
  [[nodiscard]] Vector2 GetOffsetMax() const;
  void SetOffsetMax(Vector2 offset);

  // The rectangle in its own space, relative to the pivot.
  [[nodiscard]] RectF GetRect() const;
  [[nodiscard]] Vector2 GetSize() const;
  // Makes the rectangle `size` long along `axis`, whatever its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Corners in world space: lower left, upper left, upper right, lower right.
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
  // Whether a world point falls inside the rectangle (edges included).
  [[nodiscard]] bool ContainsWorldPoint(Vector3 world) const;

  // The parent's rectangle, if the parent is a RectTransform.
  [[nodiscard]] RectTransform* ParentRect() const;

  // Recomputes the local position from the anchors (after the parent's rectangle changed).
  void Reanchor();

  // "offsetMin" and "offsetMax" are template inputs applied after these (see ui_assets.cpp).
  template <class V>
  static void VisitFields(V& v) {
    Transform::VisitFields(v);
    v(Field("anchorMin", &RectTransform::anchor_min_, &RectTransform::SetAnchorMin));
    v(Field("anchorMax", &RectTransform::anchor_max_, &RectTransform::SetAnchorMax));
    v(Field("pivot", &RectTransform::pivot_, &RectTransform::SetPivot));
    v(Field("anchoredPosition", &RectTransform::anchored_position_, &RectTransform::SetAnchoredPosition));
    v(Field("sizeDelta", &RectTransform::size_delta_, &RectTransform::SetSizeDelta));
  }

 protected:
  void OnPlacementChanged() override;

 private:
  [[nodiscard]] Vector2 AnchorReference() const;
  void Apply();
  void SizeChanged();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_{};
  Vector2 size_delta_{100, 100};
  bool applying_ = false;
};

}  // namespace engine
