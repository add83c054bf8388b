#include "engine/tween/tween_runner.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

TweenRunner::~TweenRunner() {
  for (const TweenPtr& tween : tweens_) {
    tween->Silence();
  }
}

TweenRunner& TweenRunner::Current() { return World::Get().Service<TweenRunner>(); }

void TweenRunner::Keep(TweenPtr tween) {
  if (!tween) {
    return;
  }
  if (ending_) {
    tween->Silence();  // made by a destruction hook while the world goes: it never plays
  }
  tweens_.push_back(std::move(tween));
}

void TweenRunner::Update(float dt) {
  if (updating_ || ending_) {
    return;  // a callback that steps the runner again would advance tweens twice
  }
  const double step = dt > 0 ? static_cast<double>(dt) : 0.0;
  struct Guard {
    bool& flag;
    explicit Guard(bool& cleared) : flag(cleared) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { flag = false; }
  } guard{updating_};
  updating_ = true;
  // Tweens added by callbacks land past `count` and wait for the next update. The vector
  // may grow and move, but the tweens it owns stay where they are until the sweep below.
  const std::size_t count = tweens_.size();
  std::size_t gone = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    tween->Advance(step);
    if (tween->killed_ || tween->parent_ != nullptr) {
      ++gone;
    }
  }
  updating_ = false;
  // Tweens killed by a callback after their own turn are swept on the next update.
  if (gone > 0) {
    std::erase_if(tweens_, [](const TweenPtr& tween) { return tween->killed_ || tween->parent_ != nullptr; });
  }
}

std::size_t TweenRunner::KillAll(const Object* target, bool complete) {
  if (target == nullptr) {
    return 0;
  }
  std::size_t killed = 0;
  // By index, not by iterator: a kill's callback may add tweens, which moves the vector.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    const TweenPtr tween = tweens_[i];
    if (!tween->IsActive() || tween->IsNested()) {
      continue;
    }
    const Object* link = tween->GetLink();
    bool match = link == target;
    if (!match && link != nullptr) {
      const auto* component = dynamic_cast<const Component*>(link);
      match = component != nullptr && static_cast<const Object*>(component->gameObject()) == target;
    }
    if (match) {
      tween->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

std::size_t TweenRunner::KillAll(bool complete) {
  std::size_t killed = 0;
  // By index, not by iterator: a kill's callback may add tweens, which moves the vector.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {  // NOLINT(modernize-loop-convert)
    const TweenPtr tween = tweens_[i];
    if (tween->IsActive() && !tween->IsNested()) {
      tween->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

std::size_t TweenRunner::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& tween) {
    return tween->IsActive() && !tween->IsNested();
  }));
}

void TweenRunner::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Tweens) {
    if (World* world = World::Current()) {
      Update(world->GetClock().delta_time);
    }
  }
}

void TweenRunner::OnWorldEnding() {
  ending_ = true;
  for (const TweenPtr& tween : tweens_) {
    tween->Silence();
  }
  tweens_.clear();
}

}  // namespace engine
