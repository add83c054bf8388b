#pragma once
// A group of the event tree: named children (events of any payload type, or groups) in the
// order they were added. Enabling or disabling a group changes its whole subtree; a raise by
// name looks at the direct children first, then searches the subgroups depth first. Every walk
// of the tree keeps its own stack, so a tree nested thousands deep costs no call depth.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "game/events/event_base.h"

namespace torchfall {

// The children of a group: found by name, walked in insertion order.
class EventChildren {
 public:
  using Child = std::pair<std::string, std::unique_ptr<EventBase>>;

  [[nodiscard]] EventBase* Find(const std::string& Name) const;
  // False (and nothing changes) when the name is taken.
  bool Add(const std::string& Name, std::unique_ptr<EventBase> node);
  // The removed node, or null when the name is absent.
  std::unique_ptr<EventBase> Remove(const std::string& Name);
  // Every child, in order, handed over to the caller.
  std::vector<Child> TakeAll();

  [[nodiscard]] bool empty() const { return children_.empty(); }
  [[nodiscard]] std::size_t size() const { return children_.size(); }
  [[nodiscard]] const Child& operator[](std::size_t at) const { return children_[at]; }
  [[nodiscard]] auto begin() const { return children_.begin(); }
  [[nodiscard]] auto end() const { return children_.end(); }

 private:
  std::vector<Child> children_;
  std::unordered_map<std::string, std::size_t> index_;
};

class EventGroup : public EventBase {
 public:
  EventGroup() = default;
  EventGroup(const EventGroup&) = delete;
  EventGroup& operator=(const EventGroup&) = delete;
  EventGroup(EventGroup&&) = delete;
  EventGroup& operator=(EventGroup&&) = delete;
  ~EventGroup() override;

  void OnEnable() override;
  void OnDisable() override;
  void RemoveAll() override;

  // Subscribes `handler` to the child event `Name`, made (enabled) when there is none.
  template <class T>
  void AddChildEvent(const std::string& Name, engine::Handler<T> handler);
  // Adds a prepared node under `Name`; a node without a name of its own takes `Name`. A name
  // already present is an error and changes nothing.
  virtual void AddChildEvent(const std::string& Name, std::unique_ptr<EventBase> AddEvent);

  // Raises `Name` with `Data`: a direct child first, else the first event of that name found in
  // the subgroups.
  template <class T>
  void OnStartEvent(const std::string& Name, T Data);
  // Removes the most recent registration of `handler` from the direct child `Name`.
  template <class T>
  void RemoveEvent(const std::string& Name, const engine::Handler<T>& handler);
  // Removes the direct child `Name` with everything under it.
  void RemoveEventAll(const std::string& Name);
  // Enables (or disables) every child named `Name` and every event of that name in the subgroups.
  void GetEnable(const std::string& Name);
  void GetDisable(const std::string& Name);

  // The first event named `Name` under `Event`, depth first in child order; `ret` when none.
  // Only events are found, never groups.
  static EventBase* GetChildEnable(const EventGroup* Event, const std::string& Name, EventBase* ret);

  EventChildren Childs;

 private:
  void SetSubtree(bool enable);
  void SetByName(const std::string& Name, bool enable);
  template <class T>
  static void Run(EventBase* node, const std::string& Name, T& Data);
  static void WrongKind(const std::string& Name);
};

template <class T>
void EventGroup::AddChildEvent(const std::string& Name, engine::Handler<T> handler) {
  if (EventBase* child = Childs.Find(Name)) {
    if (auto* event = dynamic_cast<Event<T>*>(child)) {
      event->AddEvent(std::move(handler));
    } else {
      WrongKind(Name);
    }
    return;
  }
  auto event = std::make_unique<Event<T>>();
  event->OnAwake(Name, true);
  event->AddEvent(std::move(handler));
  Childs.Add(Name, std::move(event));
}

template <class T>
void EventGroup::Run(EventBase* node, const std::string& Name, T& Data) {
  if (auto* event = dynamic_cast<Event<T>*>(node)) {
    event->OnStartEvent(std::move(Data));
  } else {
    WrongKind(Name);
  }
}

template <class T>
void EventGroup::OnStartEvent(const std::string& Name, T Data) {
  if (!isEnable) {
    engine::Log::Error("没有查找到指定事件" + Name);
    return;
  }
  if (EventBase* child = Childs.Find(Name)) {
    Run(child, Name, Data);
    return;
  }
  for (const auto& [key, child] : Childs) {
    EventBase* found = nullptr;
    if (const auto* group = dynamic_cast<const EventGroup*>(child.get())) {
      found = GetChildEnable(group, Name, nullptr);
    } else if (child->EventName == Name) {
      // Kept under another key, but named as raised: it is the event asked for.
      found = child.get();
    }
    if (found != nullptr) {
      Run(found, Name, Data);
      return;
    }
  }
  engine::Log::Error("没有查找到指定事件" + Name);
}

template <class T>
void EventGroup::RemoveEvent(const std::string& Name, const engine::Handler<T>& handler) {
  EventBase* child = Childs.Find(Name);
  if (child == nullptr) {
    engine::Log::Error("不存在此事件名" + Name);
    return;
  }
  if (auto* event = dynamic_cast<Event<T>*>(child)) {
    event->RemoveEvent(handler);
  } else {
    WrongKind(Name);
  }
}

}  // namespace torchfall
