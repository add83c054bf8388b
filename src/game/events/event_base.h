#pragma once
// The nodes of the event tree: EventBase, the typed events that hold handlers (Event<T>), and
// EventGroup (in event_group.h), which holds events and further groups.

#include <string>

#include "engine/core/delegate.h"

namespace torchfall {

class EventBase {
 public:
  EventBase() = default;
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;
  EventBase(EventBase&&) = delete;
  EventBase& operator=(EventBase&&) = delete;
  virtual ~EventBase() = default;

  // Names the node and sets whether it runs.
  virtual void OnAwake(const std::string& Name, bool enable);
  virtual void OnEnable() = 0;
  virtual void OnDisable() = 0;
  // Drops what the node holds: handlers, or children.
  virtual void RemoveAll() = 0;

  int EventID = 0;
  std::string EventName;
  bool isEnable = true;
};

// A named event whose handlers take a T. A raise runs every handler in subscription order,
// unless the event is disabled.
template <class T>
class Event : public EventBase {
 public:
  using HandlerType = engine::Handler<T>;

  Event() = default;

  void OnStartEvent(T Data) const {
    if (isEnable && !Events.Empty()) {
      Events.Invoke(Data);
    }
  }
  void AddEvent(HandlerType handler) { Events.Add(std::move(handler)); }
  // Removes the most recent registration of `handler`, if any.
  void RemoveEvent(const HandlerType& handler) { Events.Remove(handler); }

  void OnEnable() override { isEnable = true; }
  void OnDisable() override { isEnable = false; }
  void RemoveAll() override { Events.Clear(); }

  engine::Delegate<T> Events;
};

}  // namespace torchfall
