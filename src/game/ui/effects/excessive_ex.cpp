#include "game/ui/effects/excessive_ex.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"

namespace torchfall {
namespace {

namespace tween = engine::tween;

// A part of a step: kept when it completes and paused, so only the panel's sequence plays it.
engine::SequencePtr KeptSequence() {
  engine::SequencePtr made = tween::NewSequence();
  made->SetAutoKill(false);
  made->Pause();
  return made;
}

// Puts `inner` (its tweens all at its start) after the step's wait, and the step into
// `sequence`. Without a sequence the step would sit in the runner for the rest of the run.
void PlaceStep(const engine::SequencePtr& sequence, const engine::SequencePtr& inner, bool isJoin,
               float YieldTime) {
  engine::SequencePtr step = KeptSequence();
  if (YieldTime > 0) {
    step->AppendInterval(YieldTime);
  }
  step->Append(inner);
  if (!sequence) {
    step->Kill();
    return;
  }
  if (isJoin) {
    sequence->Join(step);
  } else {
    sequence->Append(step);
  }
}

// The alpha of a graphic's colour, read and written through a weak reference so that a step
// replayed after the graphic went changes nothing.
template <class G>
std::function<float()> AlphaGetter(G* graphic) {
  return [ref = engine::Ref<G>(graphic)] { return ref ? ref->color.a : 0.0f; };
}
template <class G>
std::function<void(float)> AlphaSetter(G* graphic) {
  return [ref = engine::Ref<G>(graphic)](float alpha) {
    if (ref) {
      ref->color.a = alpha;
    }
  };
}

// The graphics of `obj` and of its descendants that are active below it. Whether `obj` itself (or
// an ancestor) is active now does not count: a panel is often built while it is switched off and
// switched on later, and its fade must still drive the graphics a player then sees. A child
// switched off inside the panel stays out, as it would be if the panel were on.
template <class G>
void CollectShownBelow(const engine::GameObject* obj, std::vector<G*>& found) {
  for (G* own : obj->GetComponents<G>()) {
    found.push_back(own);
  }
  const engine::Transform* at = obj->transform();
  for (int index = 0; index < at->ChildCount(); ++index) {
    const engine::GameObject* child = at->GetChild(index)->gameObject();
    if (child->activeSelf()) {
      CollectShownBelow(child, found);
    }
  }
}

template <class G>
std::vector<G*> ShownBelow(const engine::GameObject* obj) {
  std::vector<G*> found;
  CollectShownBelow(obj, found);
  return found;
}

}  // namespace

engine::SequencePtr ExcessiveEx::MoveExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                            engine::Vector3 ValueOne, engine::Vector3 ValueTwo,
                                            float duration, bool islocal, bool isJoin, float YieldTime) {
  if (obj == nullptr) {
    return sequence;
  }
  engine::Transform* moved = obj->transform();
  auto move = islocal ? &tween::LocalMove : &tween::Move;
  engine::SequencePtr inner = KeptSequence();
  inner->Join(move(moved, ValueOne, 0));
  auto drive = move(moved, ValueTwo, duration);
  drive->From(ValueOne);
  inner->Join(drive);
  PlaceStep(sequence, inner, isJoin, YieldTime);
  return sequence;
}

engine::TweenPtr ExcessiveEx::ScaleExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                          engine::Vector3 Valueone, engine::Vector3 ValueTwo, float duration,
                                          bool isJoin, float YieldTime) {
  if (obj == nullptr) {
    return nullptr;
  }
  engine::SequencePtr inner = KeptSequence();
  inner->Join(tween::Scale(obj->transform(), Valueone, 0));
  engine::TweenPtr drive = tween::Scale(obj->transform(), ValueTwo, duration);
  inner->Join(drive);
  PlaceStep(sequence, inner, isJoin, YieldTime);
  return drive;
}

engine::TweenPtr ExcessiveEx::RotateExsive(const engine::SequencePtr& sequence, engine::GameObject* obj,
                                           engine::Vector3 Valueone, engine::Vector3 ValueTwo, float duration,
                                           bool isJoin, float YieldTime) {
  if (obj == nullptr) {
    return nullptr;
  }
  engine::SequencePtr inner = KeptSequence();
  inner->Join(tween::Rotate(obj->transform(), Valueone, 0));
  engine::TweenPtr drive = tween::Rotate(obj->transform(), ValueTwo, duration, engine::RotateMode::Shortest);
  inner->Join(drive);
  PlaceStep(sequence, inner, isJoin, YieldTime);
  return drive;
}

engine::SequencePtr ExcessiveEx::TransparencyExsive(const engine::SequencePtr& sequence,
                                                    engine::GameObject* obj, float ValueOne, float ValueTwo,
                                                    float duration, bool isJoin, float YieldTime) {
  if (obj == nullptr) {
    return sequence;
  }
  engine::SequencePtr inner = KeptSequence();
  for (engine::UiImage* image : ShownBelow<engine::UiImage>(obj)) {
    const float alpha = image->color.a;
    auto set = tween::To(AlphaGetter(image), AlphaSetter(image), alpha * ValueOne, 0);
    set->SetLink(image);
    inner->Join(set);
    auto fade = tween::To(AlphaGetter(image), AlphaSetter(image), alpha * ValueTwo, duration);
    fade->SetLink(image);
    inner->Join(fade);
  }
  // Texts do not fade: they take the start value and the end value at once.
  for (engine::RichTextLabel* text : ShownBelow<engine::RichTextLabel>(obj)) {
    const float alpha = text->color.a;
    for (float factor : {ValueOne, ValueTwo}) {
      auto set = tween::To(AlphaGetter(text), AlphaSetter(text), alpha * factor, 0);
      set->SetLink(text);
      inner->Join(set);
    }
  }
  PlaceStep(sequence, inner, isJoin, YieldTime);
  return sequence;
}

}  // namespace torchfall
