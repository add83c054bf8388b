#pragma once
// The tween work behind the transition effects. Each builder makes one step: an optional wait
// of `YieldTime` seconds, then a zero-length tween that sets the start value together with a
// tween of `duration` seconds to the end value. The step is joined to `sequence` (it starts
// with the last step placed there) or appended after everything in it. Both the step and its
// inner sequence are paused and kept on completion, so the panel's sequence can replay them.

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace torchfall {

class ExcessiveEx {
 public:
  // The position of `obj`: the local position of its (layout) transform when `islocal`, else its
  // world position; always from ValueOne to ValueTwo. Returns `sequence`.
  static engine::SequencePtr MoveExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                        engine::Vector3 ValueOne, engine::Vector3 ValueTwo, float duration,
                                        bool islocal, bool isJoin, float YieldTime);
  // The local scale of `obj`, from the scale the step finds when it starts (the start value it
  // has just set) to ValueTwo. Returns the driving tween.
  static engine::TweenPtr ScaleExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                      engine::Vector3 Valueone, engine::Vector3 ValueTwo, float duration,
                                      bool isJoin, float YieldTime);
  // The world rotation of `obj` as Euler angles, to ValueTwo the short way round. Returns the
  // driving tween.
  static engine::TweenPtr RotateExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                       engine::Vector3 Valueone, engine::Vector3 ValueTwo, float duration,
                                       bool isJoin, float YieldTime);
  // Every image on `obj` and its descendants active below it (whether `obj` itself is active now
  // does not matter) fades from a x ValueOne to a x ValueTwo, with a its alpha now; every text
  // there is set to a x ValueOne and at once to a x ValueTwo when the step starts. Images and texts made
  // later are not touched. Returns `sequence`.
  static engine::SequencePtr TransparencyExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                                float ValueOne, float ValueTwo, float duration, bool isJoin,
                                                float YieldTime);
};

}  // namespace torchfall
