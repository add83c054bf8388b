/*
 * Loads sprite state machines from JSON and plays them on a game object, changing its colour,
 * emission, position, scale and sprite over time. FromJson checks the whole text and hands back a
 * read-only controller, so playback can rely on non-empty key lists and on state names that exist.
 * Each frame Step takes at most one transition, advances the state's clock and lets Apply write
 * the sampled values; triggers, bools and Play can change state between frames. Enter is the one
 * place where the current state changes to another. The captured base colour and the last applied
 * offset and scale carry over between states, which lets Apply work relative to the object's own
 * look.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/colorable.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Carries a fault from any depth of the readers up to FromJson, which turns it into one line of
// text. The path has no leading slash, since FromJson adds it: "states/Hit/length" is reported as
// "at /states/Hit/length".
struct ParseError {
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ParseError{where, what}; }

float ReadFloat(const Json& j, const std::string& where) {
  if (!j.is_number()) {
    Fail(where, "expected a number");
  }
  return j.get<float>();
}

Vector2 ReadVector2(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2) {
    Fail(where, "expected [x, y]");
  }
  return {ReadFloat(j[0], where + "/0"), ReadFloat(j[1], where + "/1")};
}

Color ReadColor(const Json& j, const std::string& where) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    Fail(where, "expected [r, g, b] or [r, g, b, a]");
  }
  // Three numbers mean an opaque colour. The braces evaluate left to right, so with several bad
  // channels the first one is reported.
  return {ReadFloat(j[0], where + "/0"), ReadFloat(j[1], where + "/1"), ReadFloat(j[2], where + "/2"),
          j.size() == 4 ? ReadFloat(j[3], where + "/3") : 1.0f};
}

// Reads one animated property, with `read` turning the second half of each pair into a value. The
// list it returns is never empty and its times never decrease; Sample depends on both, as it takes
// the first key unchecked and stops at the first key not before the wanted time.
template <class T, class Reader>
std::vector<AnimatorController::Key<T>> ReadKeys(const Json& j, const std::string& where, Reader read) {
  if (!j.is_array() || j.empty()) {
    Fail(where, "expected a list of [time, value] keys");
  }
  std::vector<AnimatorController::Key<T>> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = where + "/" + std::to_string(i);
    if (!j[i].is_array() || j[i].size() != 2) {
      Fail(at, "expected [time, value]");
    }
    AnimatorController::Key<T> key{ReadFloat(j[i][0], at + "/0"), read(j[i][1], at + "/1")};
    // Equal times are let through and make a jump. With keys A at 0, B at 1, C at 1 and D at 2,
    // time 1 gives B, while time 1.5 lies halfway between C and D.
    if (!keys.empty() && key.time < keys.back().time) {
      Fail(at, "key times must not go backwards");
    }
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> ReadNames(const Json& root, const char* field) {
  std::vector<std::string> names;
  // A missing list counts as an empty one. The test must come before the lookup, because indexing
  // a const JSON object with an absent key is undefined.
  if (!root.contains(field)) {
    return names;
  }
  const Json& list = root[field];
  if (!list.is_array()) {
    Fail(field, "expected a list of names");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) {
      Fail(std::string(field) + "/" + std::to_string(i), "expected a name");
    }
    names.push_back(list[i].get<std::string>());
  }
  return names;
}

// Holds the first value before the first key and the last value after the last one, and
// interpolates between neighbours otherwise. With keys 10 at 0.2 and 30 at 0.6, time 0.3 is a
// quarter of the way and gives 15. `keys` must not be empty, so callers test that first.
template <class T>
T Sample(const std::vector<AnimatorController::Key<T>>& keys, float t) {
  if (t <= keys.front().time) {
    return keys.front().value;
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return Lerp(keys[i - 1].value, keys[i].value, f);
    }
  }
  return keys.back().value;
}

}  // namespace

// Reads names first, then states, then the default and the transitions, because the later parts
// are checked against the earlier ones. Any fault fills `error`, prefixed with `source`, and
// returns null, so a half-read controller never gets out. On success `error` is left as it was.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                       const std::string& source,
                                                                       std::string& error) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // syntax, or a number too large to hold
    error = source + ": not valid JSON: " + e.what();
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  try {
    if (!root.is_object()) {
      Fail("", "expected an object");
    }
    // Unknown fields are refused rather than skipped, so a misspelt "transitions" is reported
    // instead of giving a controller that never changes state.
    static const char* kFields[] = {"default", "triggers", "bools", "states", "transitions"};
    for (const auto& item : root.items()) {
      const std::string& key = item.key();  // a plain name: clang 14 can't capture a binding
      if (std::find_if(std::begin(kFields), std::end(kFields), [&](const char* f) { return key == f; }) ==
          std::end(kFields)) {
        Fail(key, "unknown field");
      }
    }
    controller->triggers_ = ReadNames(root, "triggers");
    controller->bools_ = ReadNames(root, "bools");
    if (!root.contains("states") || !root["states"].is_object() || root["states"].empty()) {
      Fail("states", "expected an object of named states");
    }
    for (const auto& [name, body] : root["states"].items()) {
      const std::string where = "states/" + name;
      if (!body.is_object()) {
        Fail(where, "expected an object");
      }
      State state;
      state.name = name;
      for (const auto& [key, value] : body.items()) {
        std::string at = where;
        at += '/';
        at += key;
        if (key == "length") {
          // A negative length becomes 0, which means the state has no end: its time is neither
          // wrapped nor clamped, and "next" is not followed.
          state.length = std::max(0.0f, ReadFloat(value, at));
        } else if (key == "loop") {
          if (!value.is_boolean()) {
            Fail(at, "expected true or false");
          }
          state.loop = value.get<bool>();
        } else if (key == "next") {
          if (!value.is_string()) {
            Fail(at, "expected a state name");
          }
          state.next = value.get<std::string>();
        } else if (key == "color") {
          state.color = ReadKeys<Color>(value, at, ReadColor);
        } else if (key == "emission") {
          state.emission = ReadKeys<Color>(value, at, ReadColor);
        } else if (key == "alpha") {
          state.alpha = ReadKeys<float>(value, at, ReadFloat);
        } else if (key == "offset") {
          state.offset = ReadKeys<Vector2>(value, at, ReadVector2);
        } else if (key == "scale") {
          state.scale = ReadKeys<Vector2>(value, at, ReadVector2);
        } else if (key == "frames") {
          if (!value.is_object() || !value.contains("fps") || !value.contains("indices") ||
              !value["indices"].is_array()) {
            Fail(at, R"(expected {"fps": N, "indices": [...]})");
          }
          state.fps = ReadFloat(value["fps"], at + "/fps");
          for (std::size_t i = 0; i < value["indices"].size(); ++i) {
            const Json& index = value["indices"][i];
            // The type test comes first because get<int> would cut 1.5 to 1 without complaint.
            // Apply casts these numbers to an unsigned index, so negative ones have to stop here.
            if (!index.is_number_integer() || index.get<int>() < 0) {
              Fail(at + "/indices/" + std::to_string(i), "expected a frame number (0 or more)");
            }
            state.frames.push_back(index.get<int>());
          }
        } else {
          Fail(at, "unknown field");
        }
      }
      controller->states_.push_back(std::move(state));
    }
    // Only now are all names known: a state's "next" may name one that is read after it.
    for (const State& state : controller->states_) {
      if (!state.next.empty() && controller->FindState(state.next) == nullptr) {
        Fail("states/" + state.name + "/next", "no state named \"" + state.next + "\"");
      }
    }
    if (root.contains("default")) {
      if (!root["default"].is_string() ||
          controller->FindState(root["default"].get<std::string>()) == nullptr) {
        Fail("default", "expected the name of a state");
      }
      controller->default_state_ = root["default"].get<std::string>();
    } else if (controller->states_.size() == 1) {
      // With a single state there is nothing to choose, so "default" may be left out.
      controller->default_state_ = controller->states_.front().name;
    } else {
      // JSON objects carry no order that survives every reader, so "the first state" would be
      // a guess: with several states the author names the one to start in.
      Fail("default", "several states need a \"default\" naming the one to start in");
    }
    if (root.contains("transitions")) {
      const Json& list = root["transitions"];
      if (!list.is_array()) {
        Fail("transitions", "expected a list");
      }
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "transitions/" + std::to_string(i);
        const Json& t = list[i];
        if (!t.is_object()) {
          Fail(at, "expected an object");
        }
        Transition transition;
        // Without "from" the transition applies in whatever state is current.
        transition.from = t.value("from", std::string("Any"));
        transition.to = t.value("to", std::string());
        if (transition.from != "Any" && controller->FindState(transition.from) == nullptr) {
          Fail(at + "/from", "no state named \"" + transition.from + "\"");
        }
        if (controller->FindState(transition.to) == nullptr) {
          Fail(at + "/to", "no state named \"" + transition.to + "\"");
        }
        // A transition has one condition. If both fields are given, "trigger" wins and "bool" is
        // not read.
        if (t.contains("trigger")) {
          transition.trigger = t["trigger"].get<std::string>();
          if (!controller->HasTrigger(transition.trigger)) {
            Fail(at + "/trigger", "trigger \"" + transition.trigger + R"(" is not declared in "triggers")");
          }
        } else if (t.contains("bool")) {
          transition.flag = t["bool"].get<std::string>();
          transition.value = t.value("value", true);
          if (!controller->HasBool(transition.flag)) {
            Fail(at + "/bool", "bool \"" + transition.flag + R"(" is not declared in "bools")");
          }
        } else {
          Fail(at, R"(needs a "trigger" or a "bool")");
        }
        controller->transitions_.push_back(std::move(transition));
      }
    }
  } catch (const ParseError& e) {
    error = source + ": at /" + e.where + ": " + e.what;
    return nullptr;
  } catch (const Json::exception& e) {
    // Values of the wrong type that the readers above do not test, such as a number given for
    // "trigger", end up here through the library's own exception, so the message lacks our path.
    error = source + ": " + e.what();
    return nullptr;
  }
  return controller;
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
  for (const State& state : states_) {
    if (state.name == name) {
      return &state;
    }
  }
  return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool AnimatorController::HasBool(std::string_view name) const {
  return std::find(bools_.begin(), bools_.end(), name) != bools_.end();
}

// Forgetting the current state makes Enter treat the new controller's default as a first entry,
// even if both controllers share state names. Templates keep the controller but do not start
// playing, so they are not altered.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  current_.clear();
  if (controller_ && gameObject() != nullptr && !gameObject()->IsTemplate()) {
    Enter(controller_->DefaultState());
  }
}

// A controller set earlier may already have entered a state; the empty name tells the two cases
// apart, so that state is not restarted.
void Animator::Awake() {
  CaptureBase();
  if (controller_ && current_.empty()) {
    Enter(controller_->DefaultState());
  }
}

// Remembers the look that colour keys are multiplied with. Only the first Colorable counts, the
// same one that Enter and Apply write to; on an object without one the earlier base values stay.
void Animator::CaptureBase() {
  for (const auto& component : gameObject()->Components()) {
    if (auto* target = dynamic_cast<Colorable*>(component.get())) {
      base_color_ = target->GetColor();
      base_emission_ = target->GetMaterialColor(kEmissionColorProperty);
      break;
    }
  }
  base_captured_ = true;
}

// The trigger stays set until a transition uses it or ResetTrigger removes it, so one set too
// early fires later, when a state that listens for it is reached. Setting it twice before that
// counts once. Without a controller the name cannot be checked and is simply kept.
void Animator::SetTrigger(std::string_view name) {
  if (controller_ && !controller_->HasTrigger(name)) {
    Log::Error("Animator on " + gameObject()->GetName() + ": no trigger \"" + std::string(name) + "\"");
    return;
  }
  if (std::find(triggers_set_.begin(), triggers_set_.end(), name) == triggers_set_.end()) {
    triggers_set_.emplace_back(name);
  }
  EvaluateTransitions();
}

void Animator::ResetTrigger(std::string_view name) { std::erase(triggers_set_, std::string(name)); }

void Animator::SetBool(std::string_view name, bool value) {
  if (controller_ && !controller_->HasBool(name)) {
    Log::Error("Animator on " + gameObject()->GetName() + ": no bool \"" + std::string(name) + "\"");
    return;
  }
  auto it = bools_.find(name);
  if (it == bools_.end()) {
    bools_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
  // Evaluated at once, so the state can change within this call and not only at the next Update.
  EvaluateTransitions();
}

// A bool that was never set reads as false, so a transition waiting for false can fire before
// anyone calls SetBool.
bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Jumps to the state without looking at transitions, and starts it again from 0 if it is already
// playing. False, with nothing changed, for an unknown name or no controller.
bool Animator::Play(std::string_view state) {
  if (!controller_ || controller_->FindState(state) == nullptr) {
    return false;
  }
  Enter(std::string(state));
  return true;
}

// Needs a controller; callers check that. The order matters: the state being left is looked up
// before `current_` changes, and the base is captured before the new state's colours are written.
void Animator::Enter(const std::string& state) {
  const AnimatorController::State* previous = controller_->FindState(current_);
  // A fresh colour base when coming from a state that left colours alone, so colours the game
  // set meanwhile (a quality tint) are what a flash returns to.
  if (previous == nullptr || (previous->color.empty() && previous->alpha.empty())) {
    if (gameObject() != nullptr) {
      CaptureBase();
    }
  }
  const AnimatorController::State* next = controller_->FindState(state);
  if (previous != nullptr && next != nullptr && gameObject() != nullptr) {
    // Leaving a flash for a state that does not colour: back to how it looked before.
    for (const auto& component : gameObject()->Components()) {
      if (auto* target = dynamic_cast<Colorable*>(component.get())) {
        if ((!previous->color.empty() || !previous->alpha.empty()) && next->color.empty() &&
            next->alpha.empty()) {
          target->SetColor(base_color_);
        }
        if (!previous->emission.empty() && next->emission.empty()) {
          target->SetMaterialColor(kEmissionColorProperty, base_emission_);
        }
        break;
      }
    }
  }
  // Applied at time 0 right away, so the new state shows without waiting for the next Step.
  current_ = state;
  state_time_ = 0;
  Apply();
}

// The first transition in list order whose condition holds wins, and the rest wait for the next
// call, so their order in the JSON is their priority.
void Animator::EvaluateTransitions() {
  if (!controller_ || gameObject() == nullptr || gameObject()->IsTemplate()) {
    return;
  }
  for (const auto& t : controller_->Transitions()) {
    if (t.from != "Any" && t.from != current_) {
      continue;
    }
    if (!t.trigger.empty()) {
      auto it = std::find(triggers_set_.begin(), triggers_set_.end(), t.trigger);
      if (it != triggers_set_.end()) {
        // Using up the trigger makes it fire once. Such a transition may lead to the current
        // state, which restarts it: a second hit replays the flash.
        triggers_set_.erase(it);
        Enter(t.to);
        return;
      }
    } else if (GetBool(t.flag) == t.value && current_ != t.to) {
      // A bool stays as it is, so entering the current state is ruled out above; otherwise an
      // "Any" transition would restart its target every frame and hold it at time 0.
      Enter(t.to);
      return;
    }
  }
}

void Animator::Update() { Step(World::Get().GetClock().delta_time); }

void Animator::Step(float dt) {
  if (!controller_) {
    return;
  }
  EvaluateTransitions();
  // Looked up after the transitions, which may have changed the current state. One entered there
  // already gets this frame's `dt`.
  const AnimatorController::State* state = controller_->FindState(current_);
  if (state == nullptr) {
    return;
  }
  state_time_ += dt;
  if (!state->loop && state->length > 0 && state_time_ >= state->length && !state->next.empty()) {
    // The end is applied exactly before moving on, so a next state without frames keeps the right
    // last sprite. The excess is dropped: with length 0.5, time 0.48 and a `dt` of 0.05, the next
    // state starts at 0, not at 0.03.
    state_time_ = state->length;
    Apply();
    Enter(state->next);
    return;
  }
  Apply();
}

// Writes the current state at its present time. Calling it again at the same time changes nothing
// more, since colours start from the base and offset and scale from what was last applied.
void Animator::Apply() {
  const AnimatorController::State* state = controller_ ? controller_->FindState(current_) : nullptr;
  if (state == nullptr || gameObject() == nullptr) {
    return;
  }
  float t = state_time_;
  if (state->loop && state->length > 0) {
    // Only the sampling time wraps, while `state_time_` keeps growing: with length 0.8, time 2.0
    // samples at 0.4.
    t = std::fmod(state_time_, state->length);
  } else if (state->length > 0) {
    t = std::min(t, state->length);
  }
  Colorable* target = nullptr;
  for (const auto& component : gameObject()->Components()) {
    if ((target = dynamic_cast<Colorable*>(component.get())) != nullptr) {
      break;
    }
  }
  if (target != nullptr && (!state->color.empty() || !state->alpha.empty())) {
    // Starts from the captured base, not from the colour now on the target, or the tint would
    // multiply itself again each frame.
    Color color = state->color.empty() ? base_color_ : base_color_ * Sample(state->color, t);
    if (!state->alpha.empty()) {
      // Alpha keys replace the alpha of the colour keys: a base alpha of 0.8 and a sample of 0.5
      // give 0.4, whatever the colour key held.
      color.a = base_color_.a * Sample(state->alpha, t);
    }
    target->SetColor(color);
  }
  if (target != nullptr && !state->emission.empty()) {
    target->SetMaterialColor(kEmissionColorProperty, Sample(state->emission, t));
  }
  Transform* at = transform();
  // Offsets and scale are applied as changes to what is there, so a tween moving the object
  // at the same time is not undone.
  const Vector2 offset = state->offset.empty() ? Vector2{} : Sample(state->offset, t);
  if (!(offset == applied_offset_)) {
    const Vector3 position = at->GetLocalPosition();
    // Takes the old offset out and puts the new one in. An object at x 5 with offset 2 stands at
    // 7; if a tween moves it to 8 and the offset becomes 3, it goes to 9. A state without offset
    // keys samples as zero, which removes what the last state added.
    at->SetLocalPosition(
        {position.x - applied_offset_.x + offset.x, position.y - applied_offset_.y + offset.y, position.z});
    applied_offset_ = offset;
  }
  const Vector2 scale = state->scale.empty() ? Vector2{1, 1} : Sample(state->scale, t);
  if (!(scale == applied_scale_)) {
    const Vector3 current = at->GetLocalScale();
    const auto undo = [](float value, float applied) {
      return std::fabs(applied) > 1e-6f ? value / applied : value;
    };
    // The same exchange by division: a scale of 2 under a factor of 1.5 shows as 3, and a new
    // factor of 1.2 gives 3 / 1.5 * 1.2 = 2.4.
    at->SetLocalScale({undo(current.x, applied_scale_.x) * scale.x,
                       undo(current.y, applied_scale_.y) * scale.y, current.z});
    applied_scale_ = scale;
  }
  if (!state->frames.empty() && state->fps > 0) {
    // At 10 fps with 4 frames, time 0.55 gives frame 5: a loop shows frame 1, a state that does
    // not loop stays on 3. The test for an empty list above also guards the remainder and the
    // `size() - 1`.
    auto frame = static_cast<std::size_t>(std::floor(t * state->fps));
    frame = state->loop ? frame % state->frames.size() : std::min(frame, state->frames.size() - 1);
    const auto index = static_cast<std::size_t>(state->frames[frame]);
    // The numbers in the JSON index this animator's own `frames_`, whose size is unknown at load
    // time; one past its end leaves the sprite as it is.
    if (auto* sprite = GetComponent<SpriteRenderer>(); sprite != nullptr && index < frames_.size()) {
      sprite->SetSprite(frames_[index]);
    }
  }
}

}  // namespace engine
