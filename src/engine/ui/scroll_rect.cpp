/*
 * Moves the content rectangle inside the viewport by changing its anchored position. Drag events,
 * wheel turns and the motion after release each work out a wanted position, have CalculateOffset
 * say how far it lies out of bounds, and hand the result to SetContentPosition, which notifies
 * listeners. Bounds are compared in the viewport's local space, so view and content can be
 * subtracted directly. Dragging places the content relative to where the press began, while
 * LateUpdate measures the speed that inertia or the spring then carries on. Update and the free
 * motion in LateUpdate stand back while a drag is running.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/platform.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Softens an overshoot of `over` units so that it approaches, but does not reach, the size of the
// view. With a view of 200, pulling 100 too far gives (1 - 1 / 1.275) * 200, about 43 units; the
// sign follows `over`.
float RubberDelta(float over, float view_size) {
  if (view_size <= 0) {
    return 0;
  }
  return (1 - 1 / (std::abs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A spring that settles `current` on `target` over about `smooth_time` seconds.
float SmoothDamp(float current, float target, float& speed, float smooth_time, float dt) {
  // The floor keeps an elasticity of zero from dividing by zero below.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2 / smooth_time;
  const float x = omega * dt;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // A step that would pass the target ends on it with no speed left, so the spring does not swing
  // back and forth.
  if ((target - current > 0) == (next > target)) {
    next = target;
    speed = 0;
  }
  return next;
}

}  // namespace

void ScrollRect::Awake() {
  RectTransform* view = View();
  // A mask that is already on the viewport is kept, so there is no second one.
  if (view != nullptr && view->gameObject() != nullptr &&
      view->gameObject()->GetComponent<RectMask2D>() == nullptr) {
    view->gameObject()->AddComponent<RectMask2D>();  // the viewport always clips
  }
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* own = viewport.Get()) {
    return own;
  }
  // Null when this object's transform is not a RectTransform; callers have to check for that.
  return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = View();
  if (view == nullptr) {
    return {};
  }
  const RectF r = view->GetRect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = View();
  const RectTransform* inner = content.Get();
  if (view == nullptr || inner == nullptr) {
    // Without content the view stands in for it, so offsets come out as zero and the normalized
    // position as 0.
    return ViewBounds();
  }
  // All corners are converted and enclosed in a box, because a scaled or rotated content rectangle
  // need not line up with the view's axes.
  const auto corners = inner->GetWorldCorners();
  Vector2 lo = view->InverseTransformPoint(corners[0]).xy();
  Vector2 hi = lo;
  for (const Vector3& corner : corners) {
    const Vector2 p = view->InverseTransformPoint(corner).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view behaves as if it filled the view around its pivot.
  const Bounds view_bounds = ViewBounds();
  // The missing size is shared out by the pivot. Content 60 high in a view of 100 lacks 40: with
  // pivot y = 1 all of it goes below, so the content rests at the top; with 0.5 each side gets 20.
  const Vector2 pivot = inner->GetPivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = At(hi, axis) - At(lo, axis);
    const float view_size = At(view_bounds.max, axis) - At(view_bounds.min, axis);
    if (size < view_size) {
      const float extra = view_size - size;
      At(lo, axis) -= extra * At(pivot, axis);
      At(hi, axis) += extra * (1 - At(pivot, axis));
    }
  }
  return {lo, hi};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) {
    return offset;
  }
  const Bounds view = ViewBounds();
  Bounds inner = ContentBounds();
  inner.min += delta;
  inner.max += delta;
  for (int axis = 0; axis < 2; ++axis) {
    // An axis the user cannot scroll is not corrected either.
    if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
      continue;
    }
    // A positive max_offset is a gap at the right or top, a negative min_offset one at the left or
    // bottom. If the view starts at 0 and the moved content at 30, min_offset is -30, which closes
    // the gap. The small tolerance stops rounding errors from counting as out of bounds.
    const float max_offset = At(view.max, axis) - At(inner.max, axis);
    const float min_offset = At(view.min, axis) - At(inner.min, axis);
    if (min_offset < -0.001f) {
      At(offset, axis) = min_offset;
    } else if (max_offset > 0.001f) {
      At(offset, axis) = max_offset;
    }
  }
  return offset;
}

// Only converts the screen point into the view's local space: true means the conversion worked,
// not that the point lies inside. Update therefore tests Contains itself.
bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
  const RectTransform* view = View();
  const Canvas* canvas = Canvas::Of(gameObject());
  if (view == nullptr || canvas == nullptr) {
    return false;
  }
  local = view->InverseTransformPoint(canvas->ScreenToWorld(screen)).xy();
  return true;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* inner = content.Get();
  if (inner == nullptr) {
    return;
  }
  // Locked axes keep their present value here, so callers can pass a full position without
  // checking the axis flags.
  const Vector2 current = inner->GetAnchoredPosition();
  if (!horizontal) {
    position.x = current.x;
  }
  if (!vertical) {
    position.y = current.y;
  }
  // Listeners run only on a real move, and after it, so the values they get describe the new
  // position.
  if (position != current) {
    inner->SetAnchoredPosition(position);
    onValueChanged.Invoke({GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()});
  }
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  // From where the press began, so the content keeps under the finger from the first pixel.
  if (!IsActiveAndEnabled() || content.Get() == nullptr ||
      !PointerInView(data.pressPosition, pointer_start_)) {
    return;
  }
  content_start_ = content->GetAnchoredPosition();
  // Grabbing the content stops any glide or spring motion still under way.
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  Vector2 local;
  if (!dragging_ || content.Get() == nullptr || !PointerInView(data.position, local)) {
    return;
  }
  // Worked out from the start of the drag, not from the last event, so neither rounding nor the
  // rubber effect builds up over many events.
  Vector2 position = content_start_ + (local - pointer_start_);
  // CalculateOffset starts from where the content is now, so it is given the difference to the
  // wanted position.
  const Vector2 offset = CalculateOffset(position - content->GetAnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
      if (At(offset, axis) != 0) {
        // Adding the offset has put the content exactly on its edge; this lets it out again by the
        // softened amount. Pulled 100 too far in a view of 200, it ends about 43 past the edge.
        At(position, axis) -= RubberDelta(At(offset, axis), At(view.max, axis) - At(view.min, axis));
      }
    }
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  (void)data;
  // The speed is left as it is: LateUpdate goes on from it.
  dragging_ = false;
}

void ScrollRect::Update() {
  const auto* platform = World::Get().FindService<PlatformService>();
  RectTransform* inner = content.Get();
  const RectTransform* view = View();
  if (platform == nullptr || inner == nullptr || view == nullptr || dragging_) {
    return;
  }
  for (const WheelEvent& wheel : platform->FrameWheelEvents()) {
    Vector2 local;
    if (!PointerInView(wheel.screen, local) || !view->GetRect().Contains(local)) {
      continue;
    }
    // Wheel up shows what lies above: the content moves down.
    Vector2 delta{-wheel.delta.x * scrollSensitivity, -wheel.delta.y * scrollSensitivity};
    if (vertical && !horizontal && delta.y == 0) {
      delta.y = delta.x;  // a sideways swipe scrolls a view that only scrolls up and down
    }
    Vector2 position = inner->GetAnchoredPosition() + delta;
    if (movementType != MovementType::Unrestricted) {
      position += CalculateOffset(position - inner->GetAnchoredPosition());
    }
    // A wheel turn replaces any glide, which would otherwise keep pulling the content away from
    // the new position.
    velocity_ = {};
    SetContentPosition(position);
  }
}

void ScrollRect::LateUpdate() {
  RectTransform* inner = content.Get();
  if (inner == nullptr) {
    return;
  }
  const float dt = Time::deltaTime();
  const Vector2 offset = CalculateOffset({});
  // Content at rest within its bounds skips all of this. An offset alone is enough to start, as
  // when the content or view changes size.
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
    Vector2 position = inner->GetAnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(velocity_, axis);
        // The spring takes over the speed of the release, so the content runs on a little before
        // it returns. Speeds under one unit per second count as standing still.
        At(position, axis) =
            SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        At(velocity_, axis) = std::abs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // The power makes the slowdown independent of the frame rate: at a rate of 0.135, a speed
        // of 1000 is down to 135 after one second, however many frames that took.
        At(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::abs(At(velocity_, axis)) < 1) {
          At(velocity_, axis) = 0;
        }
        At(position, axis) += At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Checked after the step, so clamped content is not shown beyond its edge.
      const Vector2 back = CalculateOffset(position - inner->GetAnchoredPosition());
      position += back;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // Measured from the movement since the last frame and blended in, so one jerky frame does not
    // decide the release speed. A frame of 0.02 seconds moves the speed a fifth of the way to the
    // new measurement.
    const Vector2 moved = (inner->GetAnchoredPosition() - previous_position_) / dt;
    velocity_ = Lerp(velocity_, moved, std::min(1.0f, dt * 10));
  }
  // Recorded on frames without a drag as well, so the first dragged frame does not measure a jump
  // from some older position.
  previous_position_ = inner->GetAnchoredPosition();
}

float ScrollRect::GetNormalized(int axis) const {
  const Bounds view = ViewBounds();
  const Bounds inner = ContentBounds();
  const float span = (At(inner.max, axis) - At(inner.min, axis)) - (At(view.max, axis) - At(view.min, axis));
  // With nothing to scroll the division has no meaning, so the answer is one of the two ends.
  if (span <= 0.001f) {
    return At(view.min, axis) > At(inner.min, axis) ? 1.0f : 0.0f;
  }
  return (At(view.min, axis) - At(inner.min, axis)) / span;
}

float ScrollRect::GetHorizontalNormalizedPosition() const { return GetNormalized(0); }
float ScrollRect::GetVerticalNormalizedPosition() const { return GetNormalized(1); }

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* inner = content.Get();
  if (inner == nullptr) {
    return;
  }
  const Bounds view = ViewBounds();
  const Bounds bounds = ContentBounds();
  const float span =
      (At(bounds.max, axis) - At(bounds.min, axis)) - (At(view.max, axis) - At(view.min, axis));
  // Inverse of GetNormalized. With a view from 0 to 100 and content 300 long, the span is 200, so
  // a value of 0.25 puts the content's lower end at -50.
  const float wanted_min = At(view.min, axis) - Clamp01(value) * span;
  Vector2 position = inner->GetAnchoredPosition();
  At(position, axis) += wanted_min - At(bounds.min, axis);
  const bool was_h = horizontal;
  const bool was_v = vertical;
  // Setting by code moves the content even along an axis the user cannot drag.
  horizontal = vertical = true;
  SetContentPosition(position);
  horizontal = was_h;
  vertical = was_v;
  velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

bool ScrollRect::HandlesPointer(EventTriggerType kind) const {
  return kind == EventTriggerType::BeginDrag || kind == EventTriggerType::Drag ||
         kind == EventTriggerType::EndDrag;
}

void ScrollRect::OnPointerEvent(EventTriggerType kind, const PointerEventData& data) {
  switch (kind) {
    case EventTriggerType::BeginDrag:
      OnBeginDrag(data);
      break;
    case EventTriggerType::Drag:
      OnDrag(data);
      break;
    case EventTriggerType::EndDrag:
      OnEndDrag(data);
      break;
    default:
      break;
  }
}

}  // namespace engine
