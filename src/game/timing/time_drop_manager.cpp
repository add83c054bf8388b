#include "game/timing/time_drop_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/core/run_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace torchfall::Quorbel {

namespace {

using Entry = std::shared_ptr<TimeDropData>;

struct SchedulerState {
  engine::Ref<TimeDropManager> instance;
  std::vector<Entry> drop;
  std::vector<Entry> add_drop;
  std::vector<Entry> remove_list;
  // The scene-change handler is subscribed once per world: components come and go with their
  // scenes, and a handler per component would pile up.
  bool watching_scene_changes = false;
};

SchedulerState& State() { return engine::RunState::Local<SchedulerState>(); }

bool Holds(const std::vector<Entry>& list, const TimeDropData* entry) {
  return std::any_of(list.begin(), list.end(), [entry](const Entry& held) { return held.get() == entry; });
}

void Fire(const TimeDropDelegate& callback, TimeDropData* entry) {
  if (!callback.Empty()) {
    callback.Invoke(entry);
  }
}

// Whole seconds (or whole minutes, hours, days) as a text; -0 reads as 0.
std::string Whole(double value) { return fmt::format("{:.0f}", std::trunc(value) + 0.0); }

}  // namespace

Midway::Midway(Quorbel::midwayDropState State, float Per, std::shared_ptr<TimeDropData> midwayDrop)
    : midwayDropState(State), MidwayDrop(std::move(midwayDrop)) {
  switch (State) {
    case Quorbel::midwayDropState::frame:
      // Truncated like a cast; a count out of range is clamped rather than undefined.
      frame = std::isnan(Per) ? 0 : static_cast<int>(std::clamp(Per, -2147483648.0f, 2147483520.0f));
      break;
    case Quorbel::midwayDropState::Time:
      Time = Per;
      break;
    case Quorbel::midwayDropState::percentage:
    case Quorbel::midwayDropState::Allpercentage:
      Percentage = Per;
      break;
  }
}

float TimeDropData::EngineTimeNow() {
  return engine::World::Current() != nullptr ? static_cast<float>(engine::Time::time()) : 0.0f;
}

TimeDropData::TimeDropData(float time, TimeDropDelegate data) : TimeDropData(time, std::move(data), 1, {}) {}

TimeDropData::TimeDropData(float time, TimeDropDelegate data, int frequency, TimeDropDelegate CallBack)
    : Time(time), reduceTime(time), MainFrequency(frequency), Frequency(frequency) {
  Data = std::move(data);
  CallBackAction = std::move(CallBack);
}

void TimeDropData::DropAwake() {
  isStartAct = false;
  reduceTime = Time;
  Frequency = MainFrequency;
  framesRun = 0;
  lastSteppedFrame = -1;
  for (Midway& midway : Mids) {
    midway.isStartAct = false;
  }
}

TimeDropManager* TimeDropManager::TimeDropInstence() { return State().instance.Get(); }
const std::vector<Entry>& TimeDropManager::Drop() { return State().drop; }
const std::vector<Entry>& TimeDropManager::AddDrop() { return State().add_drop; }
const std::vector<Entry>& TimeDropManager::RemoveList() { return State().remove_list; }

std::size_t TimeDropManager::GoneOwnerCount() {
  const SchedulerState& state = State();
  // What runs after the next step: the running entries not marked for removal, and the waiting
  // ones (an entry cancelled and added again runs on). Each counts once.
  std::set<const TimeDropData*> scheduled;
  for (const Entry& entry : state.drop) {
    if (!Holds(state.remove_list, entry.get())) {
      scheduled.insert(entry.get());
    }
  }
  for (const Entry& entry : state.add_drop) {
    scheduled.insert(entry.get());
  }
  return static_cast<std::size_t>(std::count_if(
      scheduled.begin(), scheduled.end(),
      [](const TimeDropData* entry) { return entry != nullptr && entry->Owner.WasSet() && !entry->Owner; }));
}

void TimeDropManager::InstenceTimeDrop() {
  SchedulerState& state = State();
  // One on its way out (its scene is being replaced) would take the step with it.
  if (state.instance && !state.instance->IsDestroyRequested() &&
      !state.instance->gameObject()->IsDestroyRequested()) {
    return;
  }
  engine::GameObject* holder = engine::GameObject::Create("TimeDropManager");
  state.instance = holder->AddComponent<TimeDropManager>();
  if (!state.watching_scene_changes) {
    state.watching_scene_changes = true;
    engine::World::Get().active_scene_changed.Add(
        [](engine::Scene* /*previous*/, engine::Scene* /*next*/) { TimeSupendAll(false); });
  }
}

Entry TimeDropManager::AddTime(float T, TimeDropDelegate action) { return AddTime(T, std::move(action), 1); }

Entry TimeDropManager::AddTime(float T, TimeDropDelegate action, int Frequency) {
  InstenceTimeDrop();
  auto entry = std::make_shared<TimeDropData>(T, std::move(action), Frequency, TimeDropDelegate{});
  State().add_drop.push_back(entry);
  return entry;
}

Entry TimeDropManager::AddTime(const Entry& TimeData) {
  InstenceTimeDrop();
  if (!TimeData) {
    return nullptr;
  }
  TimeData->DropAwake();
  State().add_drop.push_back(TimeData);
  return TimeData;
}

bool TimeDropManager::TimeSuspend(const Entry& TimeData) {
  if (!TimeData) {
    return false;
  }
  SchedulerState& state = State();
  if (Holds(state.drop, TimeData.get())) {
    // Marked before the callback runs, so a callback that starts the entry again wins.
    state.remove_list.push_back(TimeData);
    Fire(TimeData->CallBackAction, TimeData.get());
    return true;
  }
  if (Holds(state.add_drop, TimeData.get())) {
    std::erase(state.add_drop, TimeData);
    return true;
  }
  return false;
}

bool TimeDropManager::TimeSuspend(const Entry& TimeData, bool isOnStart) {
  if (!TimeData) {
    return false;
  }
  SchedulerState& state = State();
  if (Holds(state.drop, TimeData.get())) {
    state.remove_list.push_back(TimeData);
  } else if (Holds(state.add_drop, TimeData.get())) {
    std::erase(state.add_drop, TimeData);
  } else {
    return false;
  }
  if (isOnStart) {
    Fire(TimeData->StopAction, TimeData.get());
    Fire(TimeData->CallBackAction, TimeData.get());
  }
  return true;
}

void TimeDropManager::TimeSupendAll(bool isCallBack) {
  SchedulerState& state = State();
  if (isCallBack) {
    const std::vector<Entry> running = state.drop;
    for (const Entry& entry : running) {
      Fire(entry->CallBackAction, entry.get());
    }
  }
  state.drop.clear();
  state.add_drop.clear();
  state.remove_list.clear();
}

float TimeDropManager::SurplusSuspend(const Entry& TimeData) {
  if (!TimeData) {
    return 0;
  }
  return TimeData->reduceTime +
         TimeData->Time * static_cast<float>(static_cast<double>(TimeData->Frequency) - 1);
}

std::optional<std::string> TimeDropManager::SurplusSuspend(const Entry& TimeData, SurplusState ThisState) {
  return SurplusText(SurplusSuspend(TimeData), ThisState);
}

std::optional<std::string> TimeDropManager::SurplusText(float seconds, SurplusState ThisState) {
  // Worked in doubles: a float run length of any size truncates without overflow.
  const double s = seconds;
  switch (ThisState) {
    case SurplusState::秒:
      return fmt::format("{}秒", seconds);
    case SurplusState::分钟:
      return fmt::format("{}分钟{}秒", Whole(s / 60), std::fmod(seconds, 60.0f));
    case SurplusState::小时:
      return fmt::format("{}时{}分钟{}秒", Whole(std::trunc(s) / 3600),
                         Whole(std::trunc(std::fmod(s, 3600.0)) / 60), Whole(std::fmod(s, 60.0)));
    case SurplusState::天:
      return fmt::format("{}天{}时{}分钟{}秒", Whole(std::trunc(s) / 86400),
                         Whole(std::trunc(std::fmod(s, 86400.0)) / 3600),
                         Whole(std::trunc(std::fmod(s, 3600.0)) / 60), Whole(std::fmod(s, 60.0)));
  }
  return std::nullopt;
}

void TimeDropManager::FixedUpdate() {
  // A second manager (one a template carried along, or one whose scene is going) must not
  // step the entries twice.
  if (State().instance.Get() != this) {
    return;
  }
  RunStep(engine::Time::fixedDeltaTime());
}

void TimeDropManager::RunStep(float delta) {
  SchedulerState& state = State();
  for (const Entry& gone : state.remove_list) {
    std::erase(state.drop, gone);
  }
  state.remove_list.clear();
  for (const Entry& added : state.add_drop) {
    if (!Holds(state.drop, added.get())) {
      state.drop.push_back(added);
    }
  }
  state.add_drop.clear();

  const long frame = engine::Time::frameCount();
  // Callbacks only queue changes, except TimeSupendAll, which empties the list: walk by index
  // and hold each entry while its callbacks run.
  // NOLINTNEXTLINE(modernize-loop-convert): a callback may empty state.drop
  for (std::size_t i = 0; i < state.drop.size(); ++i) {
    const Entry entry = state.drop[i];
    if (entry->isDropTime) {
      continue;
    }
    if (entry->lastSteppedFrame != frame) {
      entry->lastSteppedFrame = frame;
      entry->framesRun += 1;
    }
    CheckMidways(*entry);
    AdvanceTime(entry, delta);
  }
}

void TimeDropManager::CheckMidways(TimeDropData& entry) {
  // By index: firing only queues the midway's entry, but a callback could still grow the list.
  for (std::size_t i = 0; i < entry.Mids.size(); ++i) {
    Midway& midway = entry.Mids[i];
    if (midway.isStartAct) {
      continue;
    }
    bool reached = false;
    switch (midway.midwayDropState) {
      case Quorbel::midwayDropState::percentage:
        // A period of no length is over as soon as it starts.
        reached = entry.Time > 0 ? midway.Percentage + entry.reduceTime / entry.Time <= 1 : true;
        break;
      case Quorbel::midwayDropState::Allpercentage:
        // An endless entry never completes any share of its periods.
        reached = entry.MainFrequency > 0 ? midway.Percentage + static_cast<float>(entry.Frequency) /
                                                                    static_cast<float>(entry.MainFrequency) <=
                                                1
                                          : midway.Percentage <= 0;
        break;
      case Quorbel::midwayDropState::Time:
        reached = midway.Time <= entry.Time - entry.reduceTime;
        break;
      case Quorbel::midwayDropState::frame:
        reached = entry.framesRun >= midway.frame;
        break;
    }
    if (reached) {
      midway.isStartAct = true;
      AddTime(midway.MidwayDrop);
    }
  }
}

void TimeDropManager::AdvanceTime(const Entry& entry, float delta) {
  entry->reduceTime -= delta;
  if (entry->reduceTime > 0) {
    return;
  }
  // An endless entry counts down for ever; it stops at the lowest int rather than wrap.
  if (entry->Frequency != std::numeric_limits<int>::min()) {
    entry->Frequency -= 1;
  }
  entry->reduceTime += entry->Time;
  if (entry->isStartAct) {
    entry->isStartAct = false;
    Fire(entry->StartAction, entry.get());
  } else {
    Fire(entry->Data, entry.get());
  }
  if (entry->Frequency == 0) {
    Fire(entry->StopAction, entry.get());
    TimeSuspend(entry);
  }
}

}  // namespace torchfall::Quorbel
