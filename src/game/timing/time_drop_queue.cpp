/*
 * Chains timed entries by hanging the start of each on the one before it, as a StopAction listener
 * or as a midway. The links are made while entries are appended; QueueOnStart then ties the last
 * entry to the queue's own callbacks and hands only the first entry to TimeDropManager, whose
 * steps carry the chain on. QueueOnStop cuts the links and then cancels.
 */
#include "game/timing/time_drop_queue.h"

#include "engine/core/log.h"

namespace torchfall {

using Quorbel::TimeDropData;
using Quorbel::TimeDropManager;

namespace {

// A listener that starts `next` when it fires, if `next` still exists.
Quorbel::TimeDropDelegate::HandlerType Starter(const std::shared_ptr<TimeDropData>& next) {
  return [weak = std::weak_ptr<TimeDropData>(next)](TimeDropData* /*finished*/) {
    if (auto entry = weak.lock()) {
      TimeDropManager::AddTime(entry);
    }
  };
}

}  // namespace

void TimeDropQueue::OnAddQueue(const std::shared_ptr<TimeDropData>& LocalData) {
  if (!LocalData) {
    engine::Log::Error("TimeDropQueue: 存在空值, a null entry is not queued");
    return;
  }
  if (!DataQueue.empty()) {
    DataQueue.back()->StopAction.Add(Starter(LocalData));
  }
  DataQueue.push_back(LocalData);
}

void TimeDropQueue::OnAddQueue(Quorbel::midwayDropState State, float Per,
                               const std::shared_ptr<TimeDropData>& localData) {
  OnAddQueue(Quorbel::Midway(State, Per, localData));
}

void TimeDropQueue::OnAddQueue(const Quorbel::Midway& way) {
  if (!way.MidwayDrop) {
    engine::Log::Error("TimeDropQueue: 存在空值, a midway without an entry is not queued");
    return;
  }
  if (!DataQueue.empty()) {
    // The trigger point belongs to the entry before it. On an empty queue there is none, so State
    // and Per go unused and QueueOnStart starts this entry directly.
    DataQueue.back()->Mids.push_back(way);
  }
  DataQueue.push_back(way.MidwayDrop);
}

void TimeDropQueue::QueueOnStart() {
  if (!DataQueue.empty()) {
    const std::shared_ptr<TimeDropData>& last = DataQueue.back();
    if (isLoop) {
      // In a loop of one entry, last and first are the same. The scheduler marks it for removal
      // after this listener has queued it again, but the next step removes before it adds, so the
      // entry runs on.
      last->StopAction.Add(
          [weak_last = std::weak_ptr<TimeDropData>(last),
           weak_first = std::weak_ptr<TimeDropData>(DataQueue.front())](TimeDropData* /*finished*/) {
            if (auto ending = weak_last.lock()) {
              ending->DropAwake();
            }
            if (auto first = weak_first.lock()) {
              TimeDropManager::AddTime(first);
            }
          });
    }
    if (!StopAction.Empty()) {
      // The queue's StopAction as it stands when the chain ends, so later listeners count too.
      last->StopAction.Add([weak_queue = weak_from_this()](TimeDropData* finished) {
        if (auto queue = weak_queue.lock()) {
          queue->StopAction.Invoke(finished);
        }
      });
    }
    // Captured here, unlike StopAction, which is looked up when the chain ends.
    if (!CallBackAction.Empty()) {
      last->CallBackAction.Add(
          [callbacks = CallBackAction](TimeDropData* finished) { callbacks.Invoke(finished); });
    }
  }
  if (!StartAction.Empty()) {
    StartAction.Invoke(nullptr);
  }
  // Tested again because a StartAction listener may have changed the queue.
  if (!DataQueue.empty()) {
    TimeDropManager::AddTime(DataQueue.front());
  }
}

void TimeDropQueue::QueueOnStop(bool isStopAction) {
  // A copy: a callback fired on the way may touch the queue.
  const std::vector<std::shared_ptr<TimeDropData>> entries = DataQueue;
  for (const auto& entry : entries) {
    // Cleared before the cancel below, which fires StopAction when isStopAction is set and would
    // otherwise start the next entry through its Starter link.
    entry->StopAction.Clear();
    entry->StartAction.Clear();
    entry->Data.Clear();
    const std::vector<Quorbel::Midway> midways = entry->Mids;
    for (const Quorbel::Midway& midway : midways) {
      TimeDropManager::TimeSuspend(midway.MidwayDrop, isStopAction);
    }
    TimeDropManager::TimeSuspend(entry, isStopAction);
  }
  if (!StopAction.Empty()) {
    StopAction.Invoke(nullptr);
  }
}

}  // namespace torchfall
