#pragma once
// Timed callbacks: a callback every T seconds, N times or for ever, with callbacks at the start,
// the end, on cancellation and at points part-way through. Time advances in fixed physics steps,
// so a sequence runs the same way at any frame rate. Entries are shared: the caller keeps the
// handle AddTime returns to cancel or restart it, the scheduler keeps it while it runs.
// Main thread only; additions and removals wait for the next step, so callbacks may add and
// cancel entries freely.

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/component.h"

namespace torchfall {

namespace Quorbel {

class TimeDropData;
class TimeDropDelegate;

// What a TimeDropDelegate can be made from: a callable or handler, never another delegate.
template <class F>
concept TimeDropCallable = !std::same_as<std::decay_t<F>, TimeDropDelegate> &&
                           std::constructible_from<engine::Handler<TimeDropData*>, F>;

// A multicast callback that receives the entry concerned (null where a caller says so).
class TimeDropDelegate : public engine::Delegate<TimeDropData*> {
 public:
  TimeDropDelegate() = default;
  // One callable or handler, so `AddTime(0.5f, [](TimeDropData*) { ... })` reads naturally. The
  // concept leaves copies and moves to the copy and move constructors.
  template <TimeDropCallable F>
  // NOLINTNEXTLINE(google-explicit-constructor,bugprone-forwarding-reference-overload): see above
  TimeDropDelegate(F&& callable) {
    Add(HandlerType(std::forward<F>(callable)));
  }
};

}  // namespace Quorbel

// The base of everything schedulable (entries and queues): four callbacks, all unset at first.
class TimeDrop : public std::enable_shared_from_this<TimeDrop> {
 public:
  TimeDrop() = default;
  TimeDrop(const TimeDrop&) = delete;
  TimeDrop& operator=(const TimeDrop&) = delete;
  TimeDrop(TimeDrop&&) = delete;
  TimeDrop& operator=(TimeDrop&&) = delete;
  virtual ~TimeDrop() = default;

  // Every completed period.
  Quorbel::TimeDropDelegate Data;
  // In place of Data on the first completed period after isStartAct was set.
  Quorbel::TimeDropDelegate StartAction;
  // When the last period completes; on a cancellation that asks for the end callbacks.
  Quorbel::TimeDropDelegate StopAction;
  // After StopAction at the natural end, and on a cancellation of a running entry.
  Quorbel::TimeDropDelegate CallBackAction;
};

namespace Quorbel {

// The kind of a part-way trigger point.
enum class midwayDropState : int { percentage = 0, Allpercentage = 1, frame = 2, Time = 3 };

// A part-way trigger: when its point is reached it starts another entry, once per run.
class Midway {
 public:
  Midway() = default;
  // `Per` is a fraction (0 to 1) for the percentage kinds, seconds for Time, frames for frame.
  Midway(Quorbel::midwayDropState State, float Per, std::shared_ptr<TimeDropData> midwayDrop);

  Quorbel::midwayDropState midwayDropState = Quorbel::midwayDropState::percentage;
  // Elapsed share of the current period (percentage) or of all periods (Allpercentage).
  float Percentage = 0;
  // Seconds into the current period.
  float Time = 0;
  // Frames the entry has run in this run (frames, not physics steps: a frame with several
  // steps counts once, a frame with none not at all).
  int frame = 0;
  bool isMotion = false;  // kept for authored data; nothing reads it
  std::shared_ptr<TimeDropData> MidwayDrop;
  // The point has fired in this run.
  bool isStartAct = false;
};

// One scheduled entry. Make it with std::make_shared (or through AddTime): the scheduler and the
// sequencers hold entries by shared handle.
class TimeDropData : public TimeDrop {
 public:
  TimeDropData() = default;
  // One period of `time` seconds calling `data`.
  TimeDropData(float time, TimeDropDelegate data);
  // `frequency` periods (0 or less: for ever); `CallBack` is the CallBackAction.
  TimeDropData(float time, TimeDropDelegate data, int frequency, TimeDropDelegate CallBack);

  // Resets the entry for a fresh run, midways re-armed.
  void DropAwake();

  std::vector<Midway> Mids;
  float Time = 0;        // period length in seconds
  float reduceTime = 0;  // seconds left in the current period
  int MainFrequency = 0;
  int Frequency = 0;  // periods left; never reaches 0 for an endless entry
  bool isStartAct = false;
  bool isDropTime = false;          // frozen: the scheduler skips it
  float insTime = EngineTimeNow();  // engine time when the entry was made

  // The current world's time; 0 outside any world.
  static float EngineTimeNow();

  // Frames this run has been stepped in, for midways of kind frame.
  int framesRun = 0;
  long lastSteppedFrame = -1;

  // The node (or other component) the entry acts for, when it acts for one; unset for an entry
  // of no one. Whoever destroys the owner cancels the entry: the soak counts, after every
  // action, the entries still scheduled for an owner that is gone (GoneOwnerCount).
  engine::Ref<engine::Component> Owner;
};

// An empty marker class, kept for the game's authored names.
class TimeDropRange {};

// The scheduler. All of its state belongs to the current world's run; the component only
// carries the physics step and lives in the active scene, so a scene change drops every
// pending entry without callbacks and the next AddTime makes a new component.
class TimeDropManager : public engine::Component {
  ENGINE_COMPONENT(TimeDropManager)

 public:
  TimeDropManager() = default;

  // The unit style of the remaining-time text.
  enum class SurplusState : int { 秒 = 0, 分钟 = 1, 小时 = 2, 天 = 3 };

  // A new entry of one period of `T` seconds, queued for the next step.
  static std::shared_ptr<TimeDropData> AddTime(float T, TimeDropDelegate action);
  // A new entry of `Frequency` periods (0 or less: for ever), queued for the next step.
  static std::shared_ptr<TimeDropData> AddTime(float T, TimeDropDelegate action, int Frequency);
  // Resets `TimeData` and queues it: starts a prepared entry or restarts a finished one.
  static std::shared_ptr<TimeDropData> AddTime(const std::shared_ptr<TimeDropData>& TimeData);

  // Cancels an entry: a running one fires its CallBackAction and is removed at the next step;
  // a waiting one is taken back silently. False for null or an entry neither running nor waiting.
  static bool TimeSuspend(const std::shared_ptr<TimeDropData>& TimeData);
  // Cancels a running or waiting entry; with `isOnStart`, first fires StopAction then
  // CallBackAction, else nothing.
  static bool TimeSuspend(const std::shared_ptr<TimeDropData>& TimeData, bool isOnStart);
  // Drops every entry, first firing the CallBackAction of each running one if `isCallBack`.
  static void TimeSupendAll(bool isCallBack);

  // Makes the component (in the active scene) when there is none or it is on its way out.
  static void InstenceTimeDrop();

  // Seconds left in the whole run (negative, and meaningless, for an endless entry; 0 for null).
  static float SurplusSuspend(const std::shared_ptr<TimeDropData>& TimeData);
  // That remaining time as text ("1时2分钟5秒"); none for a state outside SurplusState.
  static std::optional<std::string> SurplusSuspend(const std::shared_ptr<TimeDropData>& TimeData,
                                                   SurplusState ThisState);
  // The text for `seconds` in a style, as SurplusSuspend writes it.
  static std::optional<std::string> SurplusText(float seconds, SurplusState ThisState);

  // The component that steps the entries; null when there is none.
  static TimeDropManager* TimeDropInstence();
  // The running entries, in the order they joined.
  static const std::vector<std::shared_ptr<TimeDropData>>& Drop();
  // Entries to add at the next step, in call order.
  static const std::vector<std::shared_ptr<TimeDropData>>& AddDrop();
  // Entries to remove at the next step.
  static const std::vector<std::shared_ptr<TimeDropData>>& RemoveList();
  // Running or waiting entries, not marked for removal, whose Owner was set and is gone.
  [[nodiscard]] static std::size_t GoneOwnerCount();

 protected:
  void FixedUpdate() override;

 private:
  static void RunStep(float delta);
  static void CheckMidways(TimeDropData& entry);
  static void AdvanceTime(const std::shared_ptr<TimeDropData>& entry, float delta);
};

}  // namespace Quorbel

}  // namespace torchfall
