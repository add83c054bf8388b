#pragma once
// The battle-wide registry and dispatcher of trigger handlers, on the child "InterfaceMgr" of
// the battle manager. Behaviour scripts register under a trigger kind; the battle, the fire
// counter and dying enemies raise kinds. A dispatch runs over a snapshot of the kind's list:
// a handler added while it runs waits for the next dispatch, a handler removed while it runs
// is skipped if its turn has not come, and a handler whose node has been destroyed (or is
// due to be) never runs.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

class InterfaceMgr;

// The ordered handlers of one kind. Made the first time anything registers under the kind and
// kept, even when emptied.
class InterfaceList {
 public:
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }
  [[nodiscard]] bool Contains(const InterAction& handler) const;
  // The handlers in registration order.
  [[nodiscard]] std::vector<InterAction> Handlers() const;
  // Those that would still run: not removed, and not of a node that is gone or due to go.
  [[nodiscard]] std::vector<InterAction> LiveHandlers() const;
  // The same, each with the node it was registered for (null when none was given).
  struct LiveHandler {
    InterAction handler;
    const engine::Component* owner = nullptr;
  };
  [[nodiscard]] std::vector<LiveHandler> LiveHandlersWithOwners() const;
  // Handlers still registered for a node that is gone or due to go: they never run, and a node
  // that goes should have taken them off with it.
  [[nodiscard]] std::size_t GoneOwnerCount() const;

 private:
  friend class InterfaceMgr;
  struct Entry {
    InterAction handler;
    // Set when the handler belongs to a node: it stops running once the node goes.
    engine::Ref<engine::Component> owner;
    bool has_owner = false;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

class InterfaceMgr : public engine::Component {
  ENGINE_COMPONENT(InterfaceMgr)

 public:
  InterfaceMgr() = default;

  // Appends the handler to the kind's list (made if needed); the same handler may come twice.
  // `owner`, when given, is the node the handler acts for.
  void AddInterface(TriggerKind kind, InterAction handler, engine::Component* owner = nullptr);
  template <class T>
  void AddInterface(InterAction handler, engine::Component* owner = nullptr) {
    AddInterface(T::kInterfaceName, std::move(handler), owner);
  }

  // Removes the first equal handler, logging "移除成功" or " 移除失败，内部不存在这个事件"; a kind
  // with no list logs "不存在这个事件类型".
  void RemoveInterface(TriggerKind kind, const InterAction& handler);
  // The same, logging "移除事件" and the kind first when the kind has a list.
  template <class T>
  void RemoveInterface(const InterAction& handler) {
    RemoveInterfaceOfKind(T::kInterfaceName, handler);
  }
  // RemoveInterface<T> with the kind given by name.
  void RemoveInterfaceOfKind(TriggerKind kind, const InterAction& handler);
  // Removes every registration equal to the handler without a word: a node that goes takes
  // its handlers with it. Returns how many it removed.
  std::size_t RemoveInterfaceQuietly(TriggerKind kind, const InterAction& handler);

  // Runs every handler of the kind with the payload; the list, or null (logged) when the kind
  // has none.
  const InterfaceList* OnStartInterface(TriggerKind kind, InterData* data);
  template <class T>
  const InterfaceList* OnStartInterface(InterData* data) {
    return OnStartInterface(T::kInterfaceName, data);
  }
  // By name: any class or interface of the game; only trigger kinds own lists. Null (logged)
  // when the name names nothing or its kind has no list.
  const InterfaceList* OnStartInterfaceByName(std::string_view name, InterData* data);

  // The kind's list without running it; null (logged) when it has none.
  [[nodiscard]] const InterfaceList* OnGetInterface(TriggerKind kind) const;
  template <class T>
  [[nodiscard]] const InterfaceList* OnGetInterface() const {
    return OnGetInterface(T::kInterfaceName);
  }
  // The manager's own component of type T, or null.
  template <class T>
  T* GetInterfaceData() const {
    return GetComponent<T>();
  }

  // Empties every kind's list (the lists stay): a resumed run registers its handlers again
  // in the order they stood.
  void ClearHandlers();

  // Registers (unregisters) the handlers an object publishes through its InterDic.
  void AddInterfaceBind(MyInterface* obj);
  void RemoveInterfaceBind(MyInterface* obj);

  // The physics step's record; its CurrentTime follows the engine clock.
  MyDropTimeData m_DropTimedata;

  // Every kind that has a list, by name.
  [[nodiscard]] const std::map<std::string, InterfaceList, std::less<>>& Interfaces() const {
    return interfaces;
  }

 protected:
  void FixedUpdate() override;

 private:
  const InterfaceList* Dispatch(const InterfaceList& list, InterData* data) const;

  std::map<std::string, InterfaceList, std::less<>> interfaces;
};

}  // namespace torchfall
