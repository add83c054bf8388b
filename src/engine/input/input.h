#pragma once
// Fingers from the platform's pointer events, the gestures built on them, and the hooks the UI
// toolkit and the camera plug into. Runs in the frame's first phase, right after the platform
// gathered its events: fingers first, then UI pointer events, then gesture callbacks.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/finger.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"

namespace engine {

class Collider2D;
class GameObject;
class TouchSelectable;

// What the UI toolkit tells the input layer; its event system installs one.
class UiPointerBridge {
 public:
  virtual ~UiPointerBridge() = default;
  // Whether a UI element that takes pointer hits is under this screen point.
  virtual bool IsOverUi(Vector2 screen) = 0;
  // Every pointer event, in order; `finger` is null for a mouse that moves with no button down.
  virtual void OnPointer(const PointerEvent& event, const Finger* finger) = 0;
  enum class Hit { NotUi, Hit, Miss };
  // Whether `object` is a UI element, and if so whether the pointer at `screen` reaches it.
  virtual Hit HitUiObject(const GameObject& object, Vector2 screen) = 0;
};

// Screen <-> world conversion. Without a bridge the main camera converts; with no camera at
// all, an orthographic view 10 units high centred on the origin stands in.
struct CameraBridge {
  std::function<Vector3(Vector2 screen, float depth)> screen_to_world;
  std::function<Vector3(Vector3 world)> world_to_screen;  // z of the result: the depth
};

struct GestureSettings {
  float tap_seconds = 0.25f;  // a press lifted this soon (and not moved) is a tap
  // How far a finger may wander and still tap or hold, in pixels of the 1080-wide reference.
  float still_distance = 30.0f;
  float reference_width = 1080.0f;
};

class InputService final : public WorldService {
 public:
  InputService();
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  void OnPhase(FramePhase phase) override;

  // Fingers that are down, plus those lifted this frame.
  [[nodiscard]] const std::vector<std::unique_ptr<Finger>>& Fingers() const { return fingers_; }
  [[nodiscard]] Vector2 GetPointerPosition() const { return pointer_position_; }

  void SetUiBridge(UiPointerBridge* bridge) { ui_bridge_ = bridge; }
  [[nodiscard]] UiPointerBridge* GetUiBridge() const { return ui_bridge_; }
  void SetCameraBridge(CameraBridge bridge) { camera_ = std::move(bridge); }
  [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen, float depth = 0) const;
  [[nodiscard]] Vector3 WorldToScreen(Vector3 world) const;

  [[nodiscard]] GestureSettings& Settings() { return settings_; }
  // Finger travel in reference pixels.
  [[nodiscard]] float ToReferencePixels(float screen_pixels) const;

  // Registration by the components themselves (enable and disable).
  void AddSelectable(TouchSelectable* selectable);
  void RemoveSelectable(TouchSelectable* selectable);
  void AddCollider(Collider2D* collider);
  void RemoveCollider(Collider2D* collider);
  [[nodiscard]] const std::vector<Collider2D*>& Colliders() const { return colliders_; }
  [[nodiscard]] const std::vector<TouchSelectable*>& Selectables() const { return selectables_; }

 private:
  void BeginFrame();
  void HandleEvent(const PointerEvent& event);
  void CheckHolds();
  Finger* FindDown(int index);
  void OfferSelection(int select_on, Finger& finger);
  void ReleaseSelections(Finger& finger);

  std::vector<std::unique_ptr<Finger>> fingers_;
  std::vector<TouchSelectable*> selectables_;
  std::vector<Collider2D*> colliders_;
  UiPointerBridge* ui_bridge_ = nullptr;
  CameraBridge camera_;
  GestureSettings settings_;
  Vector2 pointer_position_{};
  long next_press_ = 1;
};

class Camera;

namespace Input {
// The current world's input service; it makes sure the platform is polled before it.
InputService& Service();
// The camera that shows `object`: `preferred` when given, else the main camera (null if none).
[[nodiscard]] Camera* GetCamera(const GameObject* object, Camera* preferred = nullptr);
[[nodiscard]] Vector2 GetPointerPosition();
[[nodiscard]] Vector3 ScreenToWorld(Vector2 screen, float depth = 0);
[[nodiscard]] Vector3 WorldToScreen(Vector3 world);
// Whether `key` was pressed during this frame.
[[nodiscard]] bool GetKeyDown(Key key);
}  // namespace Input

}  // namespace engine
