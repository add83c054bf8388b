/*
 * Runs each started coroutine as a stack of frames and resumes it in the frame loop's Routines
 * phase. An awaiter's await_suspend writes into the entry what the routine waits for; Drive clears
 * that wait before each resume and reads it afterwards, and OnPhase compares it with the clock.
 * Awaiting a child pushes the child's frame on the same stack. The scheduler's list keeps entries
 * alive, while routine handles refer to them weakly.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {
namespace detail {

struct Wait {
  enum class Kind { None, Frame, Seconds, Child };
  Kind kind = Kind::None;
  long frame = 0;
  double until = 0;
};

struct RoutineEntry {
  Ref<Component> owner;
  // Tells a routine started without an owner, which runs on its own, from one whose owner has
  // since been destroyed; the owner reference is empty in both cases.
  bool bound = false;
  std::vector<Routine::Handle> stack;  // the running routine is at the back
  Wait wait;
  bool finished = false;
  bool running = false;  // inside resume(): its frame must not be destroyed now
  bool stop_requested = false;

  RoutineEntry() = default;
  // It owns its coroutine frames; a copy would destroy them twice.
  RoutineEntry(const RoutineEntry&) = delete;
  RoutineEntry& operator=(const RoutineEntry&) = delete;
  ~RoutineEntry() { DestroyStack(); }
  // Ends the routine; from inside its own resume, as soon as that resume returns.
  void RequestStop() {
    // A coroutine frame must not be destroyed while it executes, so a stop from within is only
    // noted here and Drive carries it out.
    if (running) {
      stop_requested = true;
    } else {
      DestroyStack();
    }
  }
  void DestroyStack() {
    while (!stack.empty()) {
      stack.back().destroy();
      stack.pop_back();
    }
    finished = true;
  }
};

// Runs the routine until it waits on something other than a child, or ends.
void Drive(RoutineEntry& entry) {
  while (!entry.stack.empty()) {
    Routine::Handle top = entry.stack.back();
    entry.wait = Wait{};
    entry.running = true;
    top.resume();
    entry.running = false;
    if (entry.stop_requested) {
      entry.DestroyStack();
      return;
    }
    if (top.done()) {
      top.destroy();
      entry.stack.pop_back();
      continue;  // the parent goes on at once
    }
    // The child's frame is now at the back of the stack, still held at its initial suspend, so the
    // next turn of the loop starts it without losing a frame.
    if (entry.wait.kind == Wait::Kind::Child) {
      continue;
    }
    return;
  }
  entry.finished = true;
}

class RoutineScheduler final : public WorldService {
 public:
  RoutineHandle Start(Component* owner, Routine routine) {
    if (!routine.Valid()) {
      return {};
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = owner;
    entry->bound = owner != nullptr;
    Routine::Handle handle = routine.Release();
    handle.promise().entry = entry.get();
    entry->stack.push_back(handle);
    // Listed before its first run, so that a StopAll made from inside the routine reaches it too.
    entries_.push_back(entry);
    Drive(*entry);
    return RoutineHandle(entry);
  }

  void StopAll(const Component* owner) {
    for (const auto& entry : entries_) {
      // Entries whose owner is already gone are stopped as well, whichever owner was asked for.
      if (entry->bound && (!entry->owner || entry->owner.Get() == owner)) {
        entry->RequestStop();
      }
    }
  }

  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::Routines) {
      return;
    }
    const Clock& clock = World::Get().GetClock();
    // Routines started during this pass wait for their own first resume.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The index and the copied pointer stay good when a resumed routine starts another one and
      // the vector reallocates.
      std::shared_ptr<RoutineEntry> entry = entries_[i];
      if (entry->finished) {
        continue;
      }
      if (entry->bound && !entry->owner) {
        entry->RequestStop();
        continue;
      }
      if (IsDue(entry->wait, clock)) {
        Drive(*entry);
      }
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->finished; });
  }

  void OnWorldEnding() override {
    for (const auto& entry : entries_) {
      entry->DestroyStack();
    }
    entries_.clear();
  }

 private:
  static bool IsDue(const Wait& wait, const Clock& clock) {
    switch (wait.kind) {
      case Wait::Kind::None:
      case Wait::Kind::Frame:
        // A wait set in frame 7 is due from frame 8 on, so a routine started earlier in a frame is
        // not resumed again in that frame's pass.
        return clock.frame_count > wait.frame;
      case Wait::Kind::Seconds:
        return clock.time >= wait.until;
      case Wait::Kind::Child:
        return false;
    }
    return false;
  }

  std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

}  // namespace detail

// Logs and returns, so the coroutine goes on to its final suspend and Drive treats it as ended; a
// parent awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& error) {
    Log::Error(std::string("routine failed: ") + error.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  detail::RoutineEntry* entry = parent.promise().entry;
  child.promise().entry = entry;
  entry->stack.push_back(child);
  entry->wait.kind = detail::Wait::Kind::Child;
  // The entry's stack destroys the child's frame from here on, so the awaiter gives up its handle.
  child = {};
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
  detail::RoutineEntry* entry = handle.promise().entry;
  entry->wait.kind = detail::Wait::Kind::Seconds;
  entry->wait.until = World::Get().GetClock().time + static_cast<double>(seconds);
  // Even a zero wait gives the frame back.
  entry->wait.frame = World::Get().GetClock().frame_count;
  if (seconds <= 0) {
    entry->wait.kind = detail::Wait::Kind::Frame;
  }
}

void NextFrame::await_suspend(Routine::Handle handle) const {
  detail::RoutineEntry* entry = handle.promise().entry;
  entry->wait.kind = detail::Wait::Kind::Frame;
  entry->wait.frame = World::Get().GetClock().frame_count;
}

Routine WaitUntil(std::function<bool()> condition) {
  // An empty condition counts as met, which also avoids calling an empty std::function.
  while (condition && !condition()) {
    co_await NextFrame{};
  }
}

bool RoutineHandle::IsRunning() const {
  auto entry = entry_.lock();
  return entry && !entry->finished;
}

void RoutineHandle::Stop() {
  if (auto entry = entry_.lock()) {
    entry->RequestStop();
  }
}

RoutineHandle StartCoroutine(Component* owner, Routine routine) {
  return World::Get().Service<detail::RoutineScheduler>().Start(owner, std::move(routine));
}

void StopCoroutine(RoutineHandle& handle) { handle.Stop(); }

void StopAllCoroutines(const Component* owner) {
  World::Get().Service<detail::RoutineScheduler>().StopAll(owner);
}

}  // namespace engine
