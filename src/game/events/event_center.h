#pragma once
// The named event registry of the game: one root group per area (EventEnums), reached by area
// and event name. Subscribe, raise, remove, enable and disable; every failure is a log line and
// the operation then does nothing more. Main thread only; a handler must not change the tree
// of the event it runs in.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "game/core/base_manager.h"
#include "game/events/event_enums.h"
#include "game/events/event_group.h"

namespace torchfall {

class EventCenter : public BaseManager<EventCenter> {
 public:
  // A fresh, enabled, unnamed root for every area.
  EventCenter();

  template <class T>
  void OnAddEvent(EventEnums Enums, const std::string& Name, engine::Handler<T> handler) {
    if (EventGroup* root = Root(Enums)) {
      root->AddChildEvent<T>(Name, std::move(handler));
    } else {
      engine::Log::Info("初始化问题，EventTree中没有此枚举");
    }
  }
  void OnAddGroupEvent(EventEnums Enums, const std::string& Name, std::unique_ptr<EventGroup> group);

  template <class T>
  void OnRemoveEvent(EventEnums Enums, const std::string& Name, const engine::Handler<T>& handler) {
    if (EventGroup* root = Root(Enums)) {
      root->RemoveEvent<T>(Name, handler);
    } else {
      engine::Log::Info("EventTree中没有此枚举");
    }
  }
  void OnRemoveEventAll(EventEnums Enums, const std::string& Name);

  // With a name: every node of that name under the area; without: the whole area.
  void OnEventEnable(EventEnums Enums, const std::optional<std::string>& Name);
  void OnEventDisable(EventEnums Enums, const std::optional<std::string>& Name);

  template <class T>
  void OnEvent(EventEnums EventType, const std::string& Name, T ActData) {
    if (EventGroup* root = Root(EventType)) {
      root->OnStartEvent<T>(Name, std::move(ActData));
    } else {
      engine::Log::Error("没有查找到指定事件" + Name);
    }
  }

  // The root group of an area, to change; null for a value outside EventEnums.
  [[nodiscard]] EventGroup* Root(EventEnums Enums);

  std::map<EventEnums, std::unique_ptr<EventGroup>> EventTree;
};

}  // namespace torchfall
