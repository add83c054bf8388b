#pragma once
// Making tweens. Every function here puts its tween into the current world's TweenRunner,
// playing from the next update, disposed of when it completes (see Tween::SetAutoKill).
//
//   auto fall = tween::Move(node->transform(), target, 0.8f);
//   fall->SetEase(Ease::InCubic).OnComplete([] { ... });
//   auto show = tween::NewSequence();
//   show->Append(tween::Virtual(0, 1, 1.0f, [bar](float x) { bar->SetAlpha(x); })).AppendInterval(0.2f);
//   show->SetAutoKill(false).Pause();  ...  show->Restart();

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_runner.h"

namespace engine {

class Transform;

// How a rotation tween reaches its end angles.
enum class RotateMode {
  Shortest,   // each angle the short way round, never more than half a turn
  Beyond360,  // straight from the start angles to the end angles, whole turns included
};

namespace tween {

template <class T>
concept TweenValue = std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, Color> ||
    std::is_same_v<T, Vector3>;

template <class Getter>
using ValueOf = std::decay_t<std::invoke_result_t<Getter&>>;

// Drives the value that `getter` reads (int, float, Color or Vector3) to `end` over
// `duration` seconds through `setter`. The start is what the getter says when the tween starts.
template <class Getter, class Setter>
requires TweenValue<ValueOf<Getter>> && std::is_invocable_v<Setter&, ValueOf<Getter>>
    std::shared_ptr<ValueTween<ValueOf<Getter>>> To(Getter getter, Setter setter,
                                                    std::type_identity_t<ValueOf<Getter>> end,
                                                    float duration) {
  using T = ValueOf<Getter>;
  return TweenRunner::Current().Add(std::make_shared<ValueTween<T>>(
      std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)), end, duration));
}

// From `start` to `end`, whatever the value is when the tween starts.
template <class Getter, class Setter>
requires TweenValue<ValueOf<Getter>> && std::is_invocable_v<Setter&, ValueOf<Getter>>
    std::shared_ptr<ValueTween<ValueOf<Getter>>> FromTo(Getter getter, Setter setter,
                                                        std::type_identity_t<ValueOf<Getter>> start,
                                                        std::type_identity_t<ValueOf<Getter>> end,
                                                        float duration) {
  auto made = To(std::move(getter), std::move(setter), end, duration);
  made->From(start);
  return made;
}

// A number from `from` to `to`, handed to `on_value` on every update.
std::shared_ptr<ValueTween<float>> Virtual(float from, float to, float duration,
                                           std::function<void(float)> on_value);

// Changes nothing: a timer whose OnComplete does the waiting work. Zero seconds completes on
// the next update, after the engine's layout has settled.
TweenPtr Wait(float seconds);

// Transform tweens; each is bound to the transform, so it dies with the transform's object.
// A null transform gives a tween that only takes its time.
std::shared_ptr<ValueTween<Vector3>> Move(Transform* transform, Vector3 to, float duration);
std::shared_ptr<ValueTween<Vector3>> LocalMove(Transform* transform, Vector3 to, float duration);
std::shared_ptr<ValueTween<Vector3>> Scale(Transform* transform, Vector3 to, float duration);
std::shared_ptr<ValueTween<Vector3>> Scale(Transform* transform, float to, float duration);
// World rotation as Euler angles in degrees.
std::shared_ptr<ValueTween<Vector3>> Rotate(Transform* transform, Vector3 to, float duration,
                                            RotateMode mode = RotateMode::Shortest);
std::shared_ptr<ValueTween<Vector3>> LocalRotate(Transform* transform, Vector3 to, float duration,
                                                 RotateMode mode = RotateMode::Shortest);

// An empty sequence; an empty one completes on the next update.
SequencePtr NewSequence();

// Kills every tween bound to `target` or to one of its components; see TweenRunner::KillAll.
std::size_t Kill(Object* target, bool complete = false);

}  // namespace tween
}  // namespace engine
