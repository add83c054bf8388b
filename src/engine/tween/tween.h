#pragma once
// Tweens and sequences. A tween changes something over time (a value through a setter, a
// transform) and a sequence lays tweens, intervals and callbacks out on one timeline. Both are
// held through std::shared_ptr: a handle keeps the object alive, and every call on a tween that
// has been killed is harmless and does nothing. Make them with the functions of tweens.h; the
// world's TweenRunner drives every tween that is not part of a sequence.

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Sequence;
class TweenRunner;

// Tweens ease out by default (quick start, soft landing); sequences run their timeline linearly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How a tween with several loops starts each next loop: over again, or backwards.
enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings; each returns the tween so they chain -------------------------------------
  Tween& SetEase(Ease ease);
  // Seconds of waiting before the tween starts, on every play from the start.
  Tween& SetDelay(float seconds);
  // `loops` plays of the tween's duration; -1 loops for ever (inside a sequence: once).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // On (the default), a completed tween is killed at once. Off, it stays and can be restarted.
  Tween& SetAutoKill(bool auto_kill);
  // Binds the tween to a scene object or component: once that is destroyed the tween is
  // killed without completing; only its OnKill runs, so an owner can let go of it.
  Tween& SetLink(Object* target);
  Tween& SetTarget(Object* target) { return SetLink(target); }

  // Callbacks. Setting one again replaces the previous one.
  Tween& OnStart(Callback callback);     // each time it starts after its delay
  Tween& OnUpdate(Callback callback);    // after every change of its values
  Tween& OnComplete(Callback callback);  // when it reaches its end
  Tween& OnKill(Callback callback);      // when it is killed (also by auto-kill)

  // --- control ----------------------------------------------------------------------------
  void Play();
  void Pause();
  // Back to the very start (values, delay, sequence intervals) and playing, also when paused
  // or completed; not for a killed tween. A tween inside a sequence follows its sequence.
  void Restart(bool include_delay = true);
  // Jumps to the end, running the callbacks on the way (not for infinite loops).
  void Complete();
  // Stops the tween for good; with `complete` it first jumps to its end. A killed step of a
  // sequence is left out of the rest of the sequence.
  void Kill(bool complete = false);

  // --- state ------------------------------------------------------------------------------
  [[nodiscard]] bool IsActive() const { return !killed_; }
  [[nodiscard]] bool IsPlaying() const { return !killed_ && playing_ && !completed_; }
  [[nodiscard]] bool IsComplete() const { return completed_; }
  [[nodiscard]] bool IsNested() const { return parent_ != nullptr; }
  // Seconds played since the start, delay excluded.
  [[nodiscard]] float Elapsed() const;
  // Seconds of all loops, delay excluded; infinity for infinite loops.
  [[nodiscard]] float Duration() const;
  [[nodiscard]] float GetDelay() const { return static_cast<float>(delay_); }
  [[nodiscard]] int GetLoops() const { return loops_; }
  [[nodiscard]] Ease GetEase() const { return ease_; }
  [[nodiscard]] bool GetAutoKill() const { return auto_kill_; }
  [[nodiscard]] Object* GetLink() const { return link_.Get(); }
  [[nodiscard]] bool HasLink() const { return link_.WasSet(); }

 protected:
  explicit Tween(float duration);

  // Fixes the start values the first time the tween starts.
  virtual void CaptureStart() {}
  // Shows the state at `loop_time` seconds into loop `loop` (0 to duration).
  // Returns false when a callback it ran interrupted this tween.
  virtual bool ApplyLoop(int loop, double loop_time, bool events);
  // Value tweens set their value for an eased share of the way.
  virtual void ApplyShare(float /*share*/) {}
  // Forgets that it has played, for a replay from the start.
  virtual void ResetPlay();
  // Stops what it holds (the children of a sequence).
  virtual void KillQuietly();

  [[nodiscard]] double LoopDuration() const { return duration_; }
  [[nodiscard]] bool Interrupted(unsigned generation) const { return killed_ || generation != generation_; }
  [[nodiscard]] unsigned Generation() const { return generation_; }
  [[nodiscard]] bool HasCaptured() const { return captured_; }
  [[nodiscard]] bool IsBackward(int loop) const { return loop_type_ == LoopType::Yoyo && loop % 2 == 1; }
  [[nodiscard]] int EffectiveLoops() const { return loops_ < 0 ? (parent_ != nullptr ? 1 : -1) : loops_; }
  void SetLoopDuration(double seconds) { duration_ = seconds; }

  // Seconds from the start to the end, delay included.
  [[nodiscard]] double TotalTime() const;
  // Plays to `time` (delay included) with callbacks; false when a callback interrupted it.
  bool Render(double time);
  // Shows the state at `time` without callbacks and without changing what has played.
  virtual void Pose(double time);
  void SplitTime(double inner, int& loop, double& loop_time) const;

 private:
  friend class Sequence;
  friend class TweenRunner;

  void Advance(double dt);
  // Killed without any callback: for a sequence's children and the world's end.
  void Silence();
  static void Run(const Callback& callback);

  double duration_ = 0;
  double delay_ = 0;
  double time_ = 0;  // since the start of this play, delay included
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  Ease ease_ = kDefaultEase;
  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool auto_kill_ = true;
  bool captured_ = false;
  unsigned generation_ = 0;  // bumped by restart and kill, so a callback's caller sees it
  Ref<Object> link_;
  Sequence* parent_ = nullptr;
  Callback on_start_;
  Callback on_update_;
  Callback on_complete_;
  Callback on_kill_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A value of type T (int, float, Color, Vector3) driven from its start to `end`.
template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(end) {}

  // Starts from `start` in place of the value the getter gives when the tween first starts.
  ValueTween& From(T start) {
    from_ = start;
    has_from_ = true;
    return *this;
  }
  // Computes the end from the start once the start is known (rotation the short way round).
  ValueTween& ResolveEnd(std::function<T(const T& from, const T& end)> resolve) {
    resolve_ = std::move(resolve);
    return *this;
  }
  [[nodiscard]] T GetFrom() const { return from_; }
  [[nodiscard]] T GetTo() const { return to_; }

 protected:
  void CaptureStart() override {
    busy_ = true;
    if (!has_from_ && getter_) {
      from_ = getter_();
    }
    if (resolve_) {
      to_ = resolve_(from_, to_);
    }
    Settle();
  }
  void ApplyShare(float share) override {
    if (setter_) {
      busy_ = true;
      setter_(Lerp(from_, to_, share));
      Settle();
    }
  }
  void KillQuietly() override {
    if (busy_) {
      drop_ = true;  // a setter that kills its own tween must not be freed while it runs
      return;
    }
    getter_ = nullptr;
    setter_ = nullptr;
    resolve_ = nullptr;
  }

 private:
  void Settle() {
    busy_ = false;
    if (drop_) {
      drop_ = false;
      KillQuietly();
    }
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  std::function<T(const T&, const T&)> resolve_;
  T from_{};
  T to_;
  bool has_from_ = false;
  bool busy_ = false;
  bool drop_ = false;
};

// Tweens, intervals and callbacks on one timeline. A tween put in a sequence is driven by the
// sequence only: its own Play, Pause, Restart and auto-kill no longer apply. Settle a tween's
// duration, delay and loops before adding it.
class Sequence final : public Tween {
 public:
  Sequence();
  ~Sequence() override;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  // After everything already in the sequence.
  Sequence& Append(const TweenPtr& tween);
  // At the same time as the last step placed (appended, joined, inserted, interval or
  // callback); at the start when nothing was placed yet.
  Sequence& Join(const TweenPtr& tween);
  // At `seconds` from the sequence's start; the sequence grows if the tween ends later.
  Sequence& Insert(float seconds, const TweenPtr& tween);
  // The same for a tween reached through a chain of settings:
  // `sequence->Append(tween::Move(t, to, 1)->SetEase(Ease::OutBack))`.
  Sequence& Append(Tween& tween) { return Append(tween.weak_from_this().lock()); }
  Sequence& Join(Tween& tween) { return Join(tween.weak_from_this().lock()); }
  Sequence& Insert(float seconds, Tween& tween) { return Insert(seconds, tween.weak_from_this().lock()); }
  Sequence& AppendInterval(float seconds);
  // Moves everything already placed `seconds` later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float seconds, Callback callback);

  [[nodiscard]] std::size_t StepCount() const { return steps_.size(); }

 protected:
  bool ApplyLoop(int loop, double loop_time, bool events) override;
  void ResetPlay() override;
  void KillQuietly() override;
  void Pose(double time) override;

 private:
  struct Step {
    TweenPtr tween;
    double start;
  };
  bool Adopt(const TweenPtr& tween);
  void Place(const TweenPtr& tween, double start);
  void PoseLoop(int loop, double local);

  std::vector<Step> steps_;
  double last_placed_ = 0;
  int loop_ = 0;  // the loop the children were last played in
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
