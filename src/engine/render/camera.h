#pragma once
// The orthographic camera: its transform's position is the centre of the view, and
// `orthographicSize` is half the view height in world units on a 9:16 portrait view; the width
// follows the view's aspect. A taller view keeps the 9:16 view's width and shows more height. Screen points
// are pixels of the letterboxed view, origin bottom left.

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Camera final : public Component {
  ENGINE_COMPONENT(Camera)

 public:
  Camera() = default;

  // The first enabled camera tagged main, else the first enabled camera; null when none.
  static Camera* main();

  [[nodiscard]] float GetOrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size > 0 ? size : 0.0001f; }
  [[nodiscard]] Color GetBackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  [[nodiscard]] bool IsMain() const { return is_main_; }
  void SetIsMain(bool is_main) { is_main_ = is_main; }

  // World point to screen pixels; z of the result is the world z.
  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
  // Screen pixels to world; the result's z is the camera's z plus the given z.
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // Half the height the view shows, in world units (the orthographic size, or more on a view
  // taller than 9:16).
  [[nodiscard]] float ViewHalfHeight() const;
  static float ViewHalfHeightFor(float orthographic_size, Vector2 view);
  // Screen pixels per world unit.
  [[nodiscard]] float PixelsPerUnit() const;
  [[nodiscard]] Vector2 ViewSize() const;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("orthographicSize", &Camera::orthographic_size_, &Camera::SetOrthographicSize));
    v(Field("backgroundColor", &Camera::background_));
    v(Field("isMain", &Camera::is_main_));
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  float orthographic_size_ = 5;
  Color background_{0.1f, 0.1f, 0.12f, 1};
  bool is_main_ = true;
};

}  // namespace engine
