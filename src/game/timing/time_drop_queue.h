#pragma once
// A chain of timed entries: each starts when the one before it ends, or when the one before it
// reaches a part-way point, and the chain can loop. Keep the queue (by shared handle) while it
// runs: the links between its entries are weak, so a chain that repeats an entry, or loops,
// never keeps itself alive.

#include <memory>
#include <vector>

#include "game/timing/time_drop_manager.h"

namespace torchfall {

class TimeDropQueue : public TimeDrop {
 public:
  TimeDropQueue() = default;

  // Appends `LocalData`, started when the entry before it completes its last period. A null
  // entry is refused with an error line.
  void OnAddQueue(const std::shared_ptr<Quorbel::TimeDropData>& LocalData);
  // Appends `localData`, started when the entry before it reaches the point (State, Per).
  void OnAddQueue(Quorbel::midwayDropState State, float Per,
                  const std::shared_ptr<Quorbel::TimeDropData>& localData);
  // The same with a prepared midway; appends its MidwayDrop.
  void OnAddQueue(const Quorbel::Midway& way);

  // Starts the chain: links the end of the last entry to the queue's own StopAction and
  // CallBackAction (and to the first entry when looping), fires StartAction with no entry and
  // starts the first entry. A queue is started once.
  void QueueOnStart();
  // Stops the chain for good: clears each entry's StopAction, StartAction and Data, cancels its
  // midways' entries and then the entry (with the end callbacks when `isStopAction`), and last
  // fires the queue's own StopAction with no entry.
  void QueueOnStop(bool isStopAction);

  std::vector<std::shared_ptr<Quorbel::TimeDropData>> DataQueue;
  bool isLoop = false;
};

}  // namespace torchfall
