#pragma once
// States authored in JSON, switched by named triggers and bool flags, each state a few
// keyed tracks over its length: colour, alpha, glow, position offset (a shake), scale (a
// shrink) and a frame sequence. The animator drives its own object's transform and the
// first colourable component on it (a sprite renderer or a UI image), relative to how they
// stood when the animator woke, so tweens that move the object keep working.
//
// {
//   "default": "Idle",        (required when there are several states)
//   "triggers": ["Hit", "Play"], "bools": ["Death"],
//   "states": {
//     "Idle": {},
//     "Hit": {"length": 0.3, "next": "Idle",
//             "color": [[0, [1,1,1,1]], [0.1, [1,0.4,0.4,1]], [0.3, [1,1,1,1]]],
//             "offset": [[0, [0,0]], [0.05, [0.08,0]], [0.1, [-0.08,0]], [0.15, [0,0]]]},
//     "Death": {"length": 0.5, "alpha": [[0, 1], [0.5, 0]], "scale": [[0, [1,1]], [0.5, [0.2,0.2]]]},
//     "Run": {"length": 0.5, "loop": true, "frames": {"fps": 8, "indices": [0, 1, 2, 3]}}
//   },
//   "transitions": [
//     {"from": "Any", "to": "Hit", "trigger": "Hit"},
//     {"from": "Any", "to": "Death", "bool": "Death", "value": true}
//   ]
// }

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/scene/component.h"

namespace engine {

class AnimatorController {
 public:
  template <class T>
  struct Key {
    float time = 0;
    T value{};
  };
  struct State {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;  // entered when a non-looping state ends; empty: stay on the last pose
    std::vector<Key<Color>> color;
    std::vector<Key<float>> alpha;
    std::vector<Key<Color>> emission;
    std::vector<Key<Vector2>> offset;
    std::vector<Key<Vector2>> scale;
    float fps = 0;
    std::vector<int> frames;
  };
  struct Transition {
    std::string from;  // a state name or "Any"
    std::string to;
    std::string trigger;  // fires on this trigger ...
    std::string flag;     // ... or when this bool equals `value`
    bool value = true;
  };

  // Null with `error` naming `source` and the JSON place when the text is not a valid
  // controller (unknown state, undeclared trigger or bool, keys out of order, ...).
  static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, const std::string& source,
                                                            std::string& error);

  [[nodiscard]] const State* FindState(std::string_view name) const;
  [[nodiscard]] const std::string& DefaultState() const { return default_state_; }
  [[nodiscard]] const std::vector<Transition>& Transitions() const { return transitions_; }
  [[nodiscard]] bool HasTrigger(std::string_view name) const;
  [[nodiscard]] bool HasBool(std::string_view name) const;

 private:
  std::string default_state_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_;
  std::vector<std::string> bools_;
};

class Animator final : public Component {
  ENGINE_COMPONENT(Animator)

 public:
  Animator() = default;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("controller", &Animator::controller_, &Animator::SetController));
    v(Field("frames", &Animator::frames_));
  }

  void SetController(std::shared_ptr<const AnimatorController> controller);
  [[nodiscard]] const std::shared_ptr<const AnimatorController>& GetController() const { return controller_; }
  // Pictures that "frames" tracks index into.
  void SetFrames(std::vector<SpritePtr> frames) { frames_ = std::move(frames); }

  // Set until a transition uses it. Unknown names are logged once and ignored.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  // Enters a state at once (from its start); false when there is no such state.
  bool Play(std::string_view state);
  [[nodiscard]] const std::string& GetCurrentStateName() const { return current_; }
  [[nodiscard]] float GetStateTime() const { return state_time_; }

  // Advances by `dt` seconds and applies the pose (Update does it with the frame time).
  void Step(float dt);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Enter(const std::string& state);
  void EvaluateTransitions();
  void Apply();
  void CaptureBase();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<SpritePtr> frames_;
  std::vector<std::string> triggers_set_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string current_;
  float state_time_ = 0;
  bool base_captured_ = false;
  Color base_color_ = Color::White();
  Color base_emission_ = Color::Clear();
  Vector2 applied_offset_{};
  Vector2 applied_scale_{1, 1};
};

}  // namespace engine
