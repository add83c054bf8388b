#pragma once
// A scroll view: content moved inside a clipping viewport by dragging, with the content kept
// within bounds (clamped, or elastic with a spring back), and optional inertia after release.
// The drag handlers are public so that a child with its own pointer handlers can pass its
// drags on to the view.

#include "engine/core/enum_range.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Component, public IPointerHandler {
  ENGINE_COMPONENT(ScrollRect)

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;

  Ref<RectTransform> content;
  // The clipping area; the scroll view's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring back takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed left after one second
  float scrollSensitivity = 60;     // canvas units one wheel notch moves the content
  UiEvent<Vector2> onValueChanged;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("content", &ScrollRect::content));
    v(Field("viewport", &ScrollRect::viewport));
    v(Field("horizontal", &ScrollRect::horizontal));
    v(Field("vertical", &ScrollRect::vertical));
    v(Field("movementType", &ScrollRect::movementType));
    v(Field("elasticity", &ScrollRect::elasticity));
    v(Field("inertia", &ScrollRect::inertia));
    v(Field("decelerationRate", &ScrollRect::decelerationRate));
    v(Field("scrollSensitivity", &ScrollRect::scrollSensitivity));
  }

  // 0 shows the left (bottom) end of the content, 1 the right (top) end.
  [[nodiscard]] float GetHorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  [[nodiscard]] float GetVerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  [[nodiscard]] Vector2 GetVelocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  void OnBeginDrag(const PointerEventData& data);
  void OnDrag(const PointerEventData& data);
  void OnEndDrag(const PointerEventData& data);

  [[nodiscard]] bool HandlesPointer(EventTriggerType kind) const override;
  void OnPointerEvent(EventTriggerType kind, const PointerEventData& data) override;

 protected:
  void Awake() override;
  // Turns of the mouse wheel over the view move the content.
  void Update() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min;
    Vector2 max;
  };
  [[nodiscard]] RectTransform* View() const;
  [[nodiscard]] Bounds ViewBounds() const;
  [[nodiscard]] Bounds ContentBounds() const;
  // How far the content must move to be back in bounds after moving by `delta`.
  [[nodiscard]] Vector2 CalculateOffset(Vector2 delta) const;
  [[nodiscard]] bool PointerInView(Vector2 screen, Vector2& local) const;
  void SetContentPosition(Vector2 position);
  [[nodiscard]] float GetNormalized(int axis) const;
  void SetNormalized(int axis, float value);

  bool dragging_ = false;
  Vector2 pointer_start_{};
  Vector2 content_start_{};
  Vector2 velocity_{};
  Vector2 previous_position_{};
  Vector2 elastic_speed_{};
};
ENGINE_ENUM_RANGE(ScrollRect::MovementType, Unrestricted, Clamped)

}  // namespace engine
