/*
 * Builds value tweens and hands each one to the current world's runner, which drives it from then
 * on. The transform functions all go through one helper that takes the getter and setter as member
 * pointers, and the rotation functions then attach a rule that works out the end angles once the
 * start is known. Start values are read when a tween first starts, not when it is made, so a move
 * that waits behind others begins from wherever the transform is by then.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/transform.h"

namespace engine::tween {
namespace {

using Vector3Tween = std::shared_ptr<ValueTween<Vector3>>;

// A tween of one placement of `transform`, reached through a weak reference so that a setter
// never writes into a destroyed transform even before the runner notices the link.
Vector3Tween PlacementTween(Transform* transform, Vector3 (Transform::*get)() const,
                            void (Transform::*set)(Vector3), Vector3 to, float duration, const char* what) {
  // With neither getter nor setter, CaptureStart and ApplyShare skip their calls, so a sequence
  // built on a missing transform keeps its timing and callbacks.
  if (transform == nullptr) {
    Log::Error(std::string("tween: ") + what + " of no transform; the tween only takes its time");
    return TweenRunner::Current().Add(std::make_shared<ValueTween<Vector3>>(nullptr, nullptr, to, duration));
  }
  Ref<Transform> ref(transform);
  auto made =
      std::make_shared<ValueTween<Vector3>>([ref, get]() { return ref ? (ref.Get()->*get)() : Vector3{}; },
                                            [ref, set](Vector3 value) {
                                              if (ref) {
                                                (ref.Get()->*set)(value);
                                              }
                                            },
                                            to, duration);
  made->SetLink(transform);
  return TweenRunner::Current().Add(std::move(made));
}

// Returns an end angle that may lie outside 0 to 360, so that a plain Lerp turns the short way:
// 350 to 10 gives a delta of -340, corrected to 20, and an end of 370. fmod stays within one turn
// either side of zero, so one correction is enough. An exact half turn goes in the positive
// direction.
float ShortWay(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) {
    delta -= 360;
  } else if (delta <= -180) {
    delta += 360;
  }
  return from + delta;
}

Vector3Tween WithRotateMode(Vector3Tween made, RotateMode mode) {
  if (mode == RotateMode::Shortest) {
    // Runs from CaptureStart, so attaching it after the tween has joined the runner is early
    // enough. Each axis is resolved on its own.
    made->ResolveEnd([](const Vector3& from, const Vector3& to) {
      return Vector3{ShortWay(from.x, to.x), ShortWay(from.y, to.y), ShortWay(from.z, to.z)};
    });
  }
  return made;
}

}  // namespace

std::shared_ptr<ValueTween<float>> Virtual(float from, float to, float duration,
                                           std::function<void(float)> on_value) {
  auto made = std::make_shared<ValueTween<float>>(nullptr, std::move(on_value), to, duration);
  // There is no getter, so without this the start would be T{}, which is 0.
  made->From(from);
  return TweenRunner::Current().Add(std::move(made));
}

TweenPtr Wait(float seconds) {
  return TweenRunner::Current().Add(std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.0f, seconds));
}

Vector3Tween Move(Transform* transform, Vector3 to, float duration) {
  return PlacementTween(transform, &Transform::GetPosition, &Transform::SetPosition, to, duration, "move");
}

Vector3Tween LocalMove(Transform* transform, Vector3 to, float duration) {
  return PlacementTween(transform, &Transform::GetLocalPosition, &Transform::SetLocalPosition, to, duration,
                        "local move");
}

Vector3Tween Scale(Transform* transform, Vector3 to, float duration) {
  return PlacementTween(transform, &Transform::GetLocalScale, &Transform::SetLocalScale, to, duration,
                        "scale");
}

Vector3Tween Scale(Transform* transform, float to, float duration) {
  return Scale(transform, Vector3{to, to, to}, duration);
}

Vector3Tween Rotate(Transform* transform, Vector3 to, float duration, RotateMode mode) {
  return WithRotateMode(PlacementTween(transform, &Transform::GetEulerAngles, &Transform::SetEulerAngles, to,
                                       duration, "rotation"),
                        mode);
}

Vector3Tween LocalRotate(Transform* transform, Vector3 to, float duration, RotateMode mode) {
  return WithRotateMode(PlacementTween(transform, &Transform::GetLocalEulerAngles,
                                       &Transform::SetLocalEulerAngles, to, duration, "local rotation"),
                        mode);
}

// The runner owns the sequence until it is killed or nested in another one.
SequencePtr NewSequence() { return TweenRunner::Current().Add(std::make_shared<Sequence>()); }

std::size_t Kill(Object* target, bool complete) { return TweenRunner::Current().KillAll(target, complete); }

}  // namespace engine::tween
