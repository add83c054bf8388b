/*
 * Plays tweens by rendering them at an absolute time: Advance adds the frame's time, and Render
 * splits the result into a loop and a time within it, applies the eased value and runs the
 * callbacks. Pose shows the value for a time without callbacks or progress. A Sequence is a tween
 * whose loops render its children at their own local times, so a child ignores direct calls to
 * Play, Pause and Advance. Callbacks may kill or restart the tween that runs them; both raise the
 * generation, which is checked once they return.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Past this many loops an endless tween's loop count stops growing; only its parity matters.
constexpr double kLoopCap = 1e9;

// NaN also becomes 0, because the comparison is false for it.
double NonNegative(float seconds) { return seconds > 0 ? static_cast<double>(seconds) : 0.0; }

}  // namespace

// ------------------------------------------------------------------------------------------
// Tween

Tween::Tween(float duration) : duration_(NonNegative(duration)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = NonNegative(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Every negative count is stored as -1, and 0 is raised to 1.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetAutoKill(bool auto_kill) {
  auto_kill_ = auto_kill;
  return *this;
}

Tween& Tween::SetLink(Object* target) {
  link_ = Ref<Object>(target);
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  // Silence has already cleared the callbacks of a killed tween; one stored now could hold a
  // handle that keeps the tween alive.
  if (!killed_) {
    on_start_ = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  if (!killed_) {
    on_update_ = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  if (!killed_) {
    on_complete_ = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnKill(Callback callback) {
  if (!killed_) {
    on_kill_ = std::move(callback);
  }
  return *this;
}

void Tween::Play() {
  if (!killed_ && parent_ == nullptr) {
    playing_ = true;
  }
}

void Tween::Pause() {
  if (!killed_ && parent_ == nullptr) {
    playing_ = false;
  }
}

void Tween::Restart(bool include_delay) {
  if (killed_ || parent_ != nullptr) {
    return;
  }
  // The reset raises the generation, so a Render whose callback called Restart stops instead of
  // carrying on with the old time. It leaves captured_ set, so Pose can put the first play's start
  // value back at once.
  ResetPlay();
  Pose(0);
  time_ = include_delay ? 0 : delay_;
  playing_ = true;
}

void Tween::Complete() {
  // An endless tween has no final pose to jump to, so it is left as it is.
  if (killed_ || parent_ != nullptr || EffectiveLoops() < 0) {
    return;
  }
  const unsigned generation = generation_;
  if (!completed_ && !Render(TotalTime())) {
    return;
  }
  if (!Interrupted(generation) && completed_ && auto_kill_) {
    Kill(false);
  }
}

void Tween::Kill(bool complete) {
  if (killed_) {
    return;
  }
  if (complete) {
    Complete();
    if (killed_) {
      return;  // auto-kill has done it, OnKill included
    }
  }
  // Taken out first because Silence clears it. It runs last, when the tween already counts as
  // killed, so a Kill inside the callback returns at once.
  Callback on_kill = std::move(on_kill_);
  Silence();
  Run(on_kill);
}

void Tween::Silence() {
  if (killed_) {
    return;
  }
  killed_ = true;
  playing_ = false;
  ++generation_;
  on_start_ = nullptr;
  on_update_ = nullptr;
  on_complete_ = nullptr;
  on_kill_ = nullptr;
  // Callbacks and setters often hold handles of their own tween or sequence; dropping them
  // here is what lets a killed tween be freed.
  KillQuietly();
}

void Tween::KillQuietly() {}

float Tween::Elapsed() const { return static_cast<float>(std::max(0.0, time_ - delay_)); }

float Tween::Duration() const {
  const int loops = EffectiveLoops();
  if (loops < 0) {
    return std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(duration_ * loops);
}

double Tween::TotalTime() const {
  const int loops = EffectiveLoops();
  if (loops < 0) {
    return std::numeric_limits<double>::infinity();
  }
  return delay_ + duration_ * loops;
}

// Turns the time since the delay into a loop number and a time within that loop. With a duration
// of 2 and 3 loops, 5 gives loop 2 at 1, and 6 gives loop 2 at 2: the end of the last loop, not
// the start of a fourth.
void Tween::SplitTime(double inner, int& loop, double& loop_time) const {
  const int loops = EffectiveLoops();
  // Keeps the division below from dividing by zero. A finite tween without length stands in its
  // last loop, which decides whether it ends forward or backward.
  if (duration_ <= 0) {
    loop = loops > 0 ? loops - 1 : 0;
    loop_time = 0;
    return;
  }
  if (loops == 1) {
    loop = 0;
    loop_time = std::clamp(inner, 0.0, duration_);
    return;
  }
  const double whole = std::floor(std::max(0.0, inner) / duration_);
  if (loops >= 0 && whole >= loops) {
    loop = loops - 1;
    loop_time = duration_;
    return;
  }
  // The cap also keeps the cast within int; the time within the loop still uses the uncapped
  // count.
  const double capped = std::min(whole, kLoopCap);
  loop = static_cast<int>(capped);
  loop_time = std::clamp(inner - whole * duration_, 0.0, duration_);
}

void Tween::ResetPlay() {
  ++generation_;
  started_ = false;
  completed_ = false;
  time_ = 0;
}

void Tween::Run(const Callback& callback) {
  if (callback) {
    // A copy runs, so the callback may replace or clear itself while it runs.
    const Callback running = callback;
    running();
  }
}

// Moves to the given time and runs the callbacks due there. False means the tween was killed or
// restarted on the way, so the caller must stop working on the old run.
bool Tween::Render(double time) {
  if (killed_) {
    return false;
  }
  if (link_.WasSet() && !link_) {
    Kill(false);
    return false;
  }
  const double total = TotalTime();
  time = std::clamp(time, 0.0, total);
  // A Sequence keeps rendering children that have finished; this return keeps their OnUpdate and
  // OnComplete from running again.
  if (completed_ && time >= total) {
    return true;
  }
  time_ = time;
  // The time moves on during the delay, but the start value is not captured until the delay has
  // passed.
  if (time < delay_) {
    return true;
  }
  const unsigned generation = generation_;
  if (!started_) {
    started_ = true;
    if (!captured_) {
      captured_ = true;
      CaptureStart();
    }
    Run(on_start_);
    if (Interrupted(generation)) {
      return false;
    }
  }
  int loop = 0;
  double loop_time = 0;
  SplitTime(time - delay_, loop, loop_time);
  if (!ApplyLoop(loop, loop_time, true) || Interrupted(generation)) {
    return false;
  }
  Run(on_update_);
  if (Interrupted(generation)) {
    return false;
  }
  if (EffectiveLoops() >= 0 && time >= total) {
    completed_ = true;
    Run(on_complete_);
    if (Interrupted(generation)) {
      return false;
    }
  }
  return true;
}

bool Tween::ApplyLoop(int loop, double loop_time, bool /*events*/) {
  float share = duration_ > 0 ? static_cast<float>(loop_time / duration_) : 1.0f;
  if (IsBackward(loop)) {
    // Mirrored before the easing, so the way back retraces the same curve: a quarter of the way
    // through it, the share is 0.75.
    share = 1 - share;
  }
  ApplyShare(EaseValue(ease_, share));
  return true;
}

void Tween::Pose(double time) {
  if (!captured_ || killed_) {
    return;  // it never started, so it has changed nothing to put back
  }
  const double inner = time - delay_;
  // This covers times inside the delay as well as the -1 that PoseLoop passes for steps not
  // reached yet.
  if (inner < 0) {
    ApplyShare(EaseValue(ease_, 0));
    return;
  }
  int loop = 0;
  double loop_time = 0;
  SplitTime(inner, loop, loop_time);
  ApplyLoop(loop, loop_time, false);
}

void Tween::Advance(double dt) {
  if (killed_ || parent_ != nullptr) {
    return;
  }
  if (link_.WasSet() && !link_) {
    Kill(false);  // paused and kept tweens too, or they would outlive their object for good
    return;
  }
  if (!playing_ || completed_) {
    return;
  }
  const unsigned generation = generation_;
  Render(time_ + dt);
  // A callback may have restarted the tween, and the new run must not be killed for the end of the
  // old one.
  if (!Interrupted(generation) && completed_ && auto_kill_) {
    Kill(false);
  }
}

// ------------------------------------------------------------------------------------------
// Sequence

Sequence::Sequence() : Tween(0) { SetEase(Ease::Linear); }

Sequence::~Sequence() {
  for (Step& step : steps_) {
    // Children can outlive the sequence through other handles, so they must not keep pointing at
    // it.
    step.tween->parent_ = nullptr;
    step.tween->Silence();
  }
}

bool Sequence::Adopt(const TweenPtr& tween) {
  if (!IsActive()) {
    return false;
  }
  const char* problem = nullptr;
  if (!tween) {
    problem = "no tween";
  } else if (!tween->IsActive()) {
    problem = "a killed tween";
  } else if (tween->parent_ != nullptr) {
    problem = "a tween that is already in a sequence";
  } else {
    // Walking up the parents also catches an outermost sequence being added to one nested inside
    // it, which would make the tree circular.
    for (const Sequence* at = this; at != nullptr; at = at->parent_) {
      if (at == tween.get()) {
        problem = "a sequence into itself";
        break;
      }
    }
  }
  if (problem != nullptr) {
    Log::Error(std::string("tween: cannot add ") + problem + " to a sequence; the step is left out");
    return false;
  }
  tween->parent_ = this;
  // A tween that has already played starts afresh under its parent.
  tween->ResetPlay();
  return true;
}

void Sequence::Place(const TweenPtr& tween, double start) {
  steps_.push_back({tween, start});
  last_placed_ = start;
  // The loop never shrinks here: in a 2-second loop, a 1-second step placed at 0.5 leaves the
  // length at 2, while one placed at 1.5 stretches it to 2.5. The child's own delay and loops
  // count in its total.
  SetLoopDuration(std::max(LoopDuration(), start + tween->TotalTime()));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (Adopt(tween)) {
    Place(tween, LoopDuration());
  }
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  if (Adopt(tween)) {
    // Starts together with the step placed last: after appending a 2-second tween and then another
    // to an empty sequence, a joined one starts at 2, beside the second.
    Place(tween, last_placed_);
  }
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenPtr& tween) {
  if (Adopt(tween)) {
    Place(tween, seconds > 0 ? seconds : 0.0);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (IsActive()) {
    // A Join after the gap starts where the gap begins, not beside the step before it.
    last_placed_ = LoopDuration();
    SetLoopDuration(LoopDuration() + (seconds > 0 ? seconds : 0.0));
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!IsActive() || !(seconds > 0)) {
    return *this;
  }
  for (Step& step : steps_) {
    step.start += seconds;
  }
  last_placed_ = 0;
  SetLoopDuration(LoopDuration() + seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return InsertCallback(static_cast<float>(LoopDuration()), std::move(callback));
}

Sequence& Sequence::InsertCallback(float seconds, Callback callback) {
  // A callback step is a tween of zero length, so it completes the first time it is rendered, and
  // ResetPlay arms it again for the next forward loop.
  auto step = std::make_shared<ValueTween<float>>(nullptr, nullptr, 0.0f, 0.0f);
  step->OnComplete(std::move(callback));
  if (Adopt(step)) {
    // Keep the exact double end: AppendCallback must sit on the end, not a hair before it.
    const double at = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    Place(step, std::abs(at - LoopDuration()) < 1e-6 ? LoopDuration() : at);
  }
  return *this;
}

// Plays out each loop that a long frame has passed before showing the current one, so callbacks in
// skipped forward loops still run. Going from loop 0 to loop 2 plays loops 0 and 1 to their ends,
// then loop 2 up to loop_time.
bool Sequence::ApplyLoop(int loop, double loop_time, bool /*events*/) {
  const unsigned generation = Generation();
  auto play_to = [&](int at_loop, double at_time) {
    const double duration = LoopDuration();
    const double local =
        duration > 0 ? duration * EaseValue(GetEase(), static_cast<float>(at_time / duration)) : 0;
    if (IsBackward(at_loop)) {
      // Going back plays no callbacks; the children just show where they were.
      PoseLoop(at_loop, local);
      return true;
    }
    // By index, not by iterator: a callback may add steps, which moves the vector.
    for (std::size_t i = 0; i < steps_.size(); ++i) {  // NOLINT(modernize-loop-convert)
      // Copies, for the same reason.
      const TweenPtr child = steps_[i].tween;
      const double start = steps_[i].start;
      if (local < start || !child->IsActive()) {
        continue;
      }
      // Render clamps times past the child's end, so a step that a long frame jumped over still
      // reaches its final value and completes.
      child->Render(local - start);
      if (Interrupted(generation)) {
        return false;
      }
    }
    return true;
  };
  while (loop_ < loop) {
    if (!play_to(loop_, LoopDuration())) {
      return false;
    }
    ++loop_;
    // Only a forward loop runs the children again, so only then are they reset, and their values
    // put back to the loop's start.
    if (!IsBackward(loop_)) {
      for (Step& step : steps_) {
        step.tween->ResetPlay();
      }
      PoseLoop(loop_, 0);
    }
  }
  return play_to(loop_, loop_time);
}

void Sequence::PoseLoop(int loop, double local) {
  if (IsBackward(loop)) {
    // One second into the way back of a 3-second loop, the children stand as they did at 2.
    local = LoopDuration() - local;
  }
  // Steps not reached yet go back to their start, latest first, so the earliest one decides
  // a value that several steps share; the reached ones then play forward in order.
  for (std::size_t i = steps_.size(); i-- > 0;) {
    if (steps_[i].start > local) {
      steps_[i].tween->Pose(-1);
    }
  }
  for (Step& step : steps_) {
    if (step.start <= local) {
      step.tween->Pose(local - step.start);
    }
  }
}

void Sequence::Pose(double time) {
  if (!IsActive()) {
    return;
  }
  const double inner = time - GetDelay();
  if (inner < 0) {
    // Starts are 0 or more, so -1 lies before every step and puts them all back to their start
    // values.
    PoseLoop(0, -1);
    return;
  }
  int loop = 0;
  double loop_time = 0;
  SplitTime(inner, loop, loop_time);
  const double duration = LoopDuration();
  const double local =
      duration > 0 ? duration * EaseValue(GetEase(), static_cast<float>(loop_time / duration)) : 0;
  PoseLoop(loop, local);
}

void Sequence::ResetPlay() {
  Tween::ResetPlay();
  // Left at an old count, loop_ would make ApplyLoop skip its catch-up and play in that old loop's
  // direction.
  loop_ = 0;
  for (Step& step : steps_) {
    step.tween->ResetPlay();
  }
}

void Sequence::KillQuietly() {
  for (Step& step : steps_) {
    // The children end with the sequence, but Silence drops their OnKill callbacks without running
    // them.
    step.tween->Silence();
  }
}

}  // namespace engine
