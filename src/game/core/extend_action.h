#pragma once
// Small helpers the interface and node code share: the objects of a list of colliders, trigger
// entries, a weighted random pick, points on a Bézier curve and turning towards a direction
// in the plane. The static fields keep the last value computed; no caller relies on them.

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/event_trigger.h"
#include "game/core/quaternion.h"

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace torchfall {

class ExtendAction {
 public:
  // Scratch: the last direction MoveObj2D turned to.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  inline static engine::Vector3 v{};
  // Scratch: the last turn MoveObj2D aimed at.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
  inline static Quaternion rotation = Quaternion::Identity();

  // The scene object of each collider in `A`, in order (null for a null collider).
  static std::vector<engine::GameObject*> ForListObj(std::span<engine::Collider2D* const> A);
  // As EventTriggerEx::OnAddEvent; returns `localEvent`.
  static engine::EventTrigger* InsEventTrigger(engine::EventTrigger* localEvent,
                                               engine::EventTriggerType localEventType,
                                               engine::EventTrigger::TriggerEvent::HandlerType Call);
  // An index drawn by weight: with s the sum, a number r from 0 to s (both included) is walked
  // down the weights; index 0 is picked with chance (rate[0] + 1) / (s + 1), index i with
  // rate[i] / (s + 1). -1 for no weights.
  static int RandRate(std::span<const int> rate);
  // The point at `t` (clamped to [0, 1]) of the Bézier curve with these control points. Needs at
  // least one point: with none it logs the mistake and gives the origin.
  static engine::Vector2 GetBezierPoint(std::span<const engine::Vector2> points, float t);
  // The rotation that turns `ThisTran` (its world rotation) the share `Value` of the way towards
  // facing `TargetPos` with its up axis, in the plane. Nothing is applied to `ThisTran`.
  static Quaternion MoveObj2D(const engine::Transform* ThisTran, engine::Vector3 TargetPos, float Value);
  // The rotation `ThisTran` turned the share `Value` of the way towards the up axis pointing
  // along `xiangliang` in the plane.
  static Quaternion MoveObj2D(Quaternion ThisTran, engine::Vector3 xiangliang, float Value);
  // True when the two directions are square to each other or point away from each other.
  static bool IsDirection(engine::Vector2 pos, engine::Vector2 target);
};

}  // namespace torchfall
