/*
 * Finds the root group of an area and hands each operation on a named event to it. The constructor
 * gives the three areas a root each, so Root returns null for other values, and that ends in a log
 * line instead of a crash. Callers that receive a root borrow it, since the map keeps ownership.
 */
#include "game/events/event_center.h"

namespace torchfall {

EventCenter::EventCenter() {
  for (EventEnums area : {EventEnums::UI, EventEnums::Battle, EventEnums::InterNet}) {
    EventTree.emplace(area, std::make_unique<EventGroup>());
  }
}

EventGroup* EventCenter::Root(EventEnums Enums) {
  const auto it = EventTree.find(Enums);
  return it == EventTree.end() ? nullptr : it->second.get();
}

void EventCenter::OnAddGroupEvent(EventEnums Enums, const std::string& Name,
                                  std::unique_ptr<EventGroup> group) {
  if (EventGroup* root = Root(Enums)) {
    root->AddChildEvent(Name, std::move(group));
  } else {
    engine::Log::Info("初始化问题，EventTree中没有此枚举");
  }
}

void EventCenter::OnRemoveEventAll(EventEnums Enums, const std::string& Name) {
  if (EventGroup* root = Root(Enums)) {
    root->RemoveEventAll(Name);
  } else {
    engine::Log::Info("EventTree中没有此枚举");
  }
}

void EventCenter::OnEventEnable(EventEnums Enums, const std::optional<std::string>& Name) {
  EventGroup* root = Root(Enums);
  if (root == nullptr) {
    engine::Log::Info("EventTree中没有此枚举 禁用失败");
  } else if (Name) {
    root->GetEnable(*Name);
  } else {
    root->OnEnable();
  }
}

// Without a name the root's own flag changes too, and a disabled root refuses raises by name.
// Enabling a single event by name does not lift that.
void EventCenter::OnEventDisable(EventEnums Enums, const std::optional<std::string>& Name) {
  EventGroup* root = Root(Enums);
  if (root == nullptr) {
    engine::Log::Info("EventTree中没有此枚举 禁用失败");
  } else if (Name) {
    root->GetDisable(*Name);
  } else {
    root->OnDisable();
  }
}

}  // namespace torchfall
