/*
 * Derives a transform's local position from anchors, pivot, anchored offset and size delta.
 * Setters store their value and call Apply, which writes the local position; changes that affect
 * the rectangle also pass down to child rectangles. Position changes from elsewhere run the other
 * way, through OnPlacementChanged, which recomputes the anchored offset. The applying_ flag keeps
 * these two directions apart.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const { return dynamic_cast<RectTransform*>(GetParent()); }

// The reference point lies between the anchors at the pivot's fraction, in the parent's
// pivot-centred space. For a parent 200 wide with its pivot at 0.5, anchors 0 and 1 and an own
// pivot of 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) {
    return {};  // no rectangle to anchor in: the anchored position is the local position
  }
  const RectF area = parent->GetRect();
  const Vector2 anchor{Lerp(anchor_min_.x, anchor_max_.x, pivot_.x),
                       Lerp(anchor_min_.y, anchor_max_.y, pivot_.y)};
  return {area.x + area.w * anchor.x, area.y + area.h * anchor.y};
}

// The size isn't stored: each call walks up the parents until one isn't a RectTransform. A parent
// 400 wide, anchors 0.25 and 0.75 and a delta of -20 give 200 - 20 = 180.
Vector2 RectTransform::GetSize() const {
  Vector2 span{};
  if (const RectTransform* parent = ParentRect()) {
    const Vector2 parent_size = parent->GetSize();
    span = {parent_size.x * (anchor_max_.x - anchor_min_.x), parent_size.y * (anchor_max_.y - anchor_min_.y)};
  }
  return span + size_delta_;
}

RectF RectTransform::GetRect() const {
  const Vector2 size = GetSize();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
  const Vector2 reference = AnchorReference();
  const Vector3 local = GetLocalPosition();
  const Vector3 wanted{reference.x + anchored_position_.x, reference.y + anchored_position_.y, local.z};
  if (wanted == local) {
    return;  // unchanged: keep the revision, so caches of the placement stay valid
  }
  // While this is set, OnPlacementChanged returns at once, so our own write isn't turned back into
  // an anchored offset.
  applying_ = true;
  SetLocalPosition(wanted);
  applying_ = false;
}

void RectTransform::OnPlacementChanged() {
  if (applying_) {
    return;
  }
  // Someone moved us by position (or gave us a new parent): keep the anchors, re-derive the
  // offset from them.
  const Vector3 local = GetLocalPosition();
  const Vector2 reference = AnchorReference();
  anchored_position_ = {local.x - reference.x, local.y - reference.y};
}

// Children follow because their reference points depend on this rectangle's size and pivot.
// Reanchor recurses into their children in turn, but a child with a plain transform ends the walk
// on its branch, just as ParentRect looks no further than the direct parent.
void RectTransform::SizeChanged() {
  GameObject* self = gameObject();
  if (self == nullptr) {
    return;
  }
  for (const auto& child : self->Children()) {
    if (auto* rect = dynamic_cast<RectTransform*>(child->transform())) {
      rect->Reanchor();
    }
  }
}

void RectTransform::Reanchor() {
  Apply();
  SizeChanged();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
  anchor_min_ = anchor;
  Reanchor();
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
  anchor_max_ = anchor;
  Reanchor();
}
void RectTransform::SetPivot(Vector2 pivot) {
  pivot_ = pivot;
  Reanchor();
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchored_position_ = position;
  // Apply is enough here: moving the rectangle leaves its size and pivot alone, so the children's
  // reference points stay put.
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 size) {
  size_delta_ = size;
  Reanchor();
}

Vector2 RectTransform::GetOffsetMin() const {
  return {anchored_position_.x - size_delta_.x * pivot_.x, anchored_position_.y - size_delta_.y * pivot_.y};
}
Vector2 RectTransform::GetOffsetMax() const {
  return {anchored_position_.x + size_delta_.x * (1 - pivot_.x),
          anchored_position_.y + size_delta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 change = offset - GetOffsetMin();
  size_delta_ -= change;
  anchored_position_ += Vector2{change.x * (1 - pivot_.x), change.y * (1 - pivot_.y)};
  Reanchor();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 change = offset - GetOffsetMax();
  size_delta_ += change;
  anchored_position_ += Vector2{change.x * pivot_.x, change.y * pivot_.y};
  Reanchor();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  Vector2 span{};
  if (const RectTransform* parent = ParentRect()) {
    const Vector2 parent_size = parent->GetSize();
    span = {parent_size.x * (anchor_max_.x - anchor_min_.x), parent_size.y * (anchor_max_.y - anchor_min_.y)};
  }
  if (i == 0) {
    // The delta only makes up the difference from the anchor span: a length of 300 across a span
    // of 400 needs -100.
    size_delta_.x = size - span.x;
  } else {
    size_delta_.y = size - span.y;
  }
  Reanchor();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const RectF r = GetRect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.y, 0})};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  const Vector3 local = InverseTransformPoint(world);
  const RectF r = GetRect();
  // The slack, in local units, keeps points on an edge from being lost to rounding in the inverse
  // transform. Local z isn't tested, so depth doesn't matter.
  const float tolerance = 1e-3f;
  return local.x >= r.x - tolerance && local.x <= r.xMax() + tolerance && local.y >= r.y - tolerance &&
         local.y <= r.yMax() + tolerance;
}

}  // namespace engine
