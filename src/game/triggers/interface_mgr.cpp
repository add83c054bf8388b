/*
 * Keeps handlers in lists by trigger kind and runs a kind's list in registration order when that
 * kind is raised. The add and remove calls edit the lists, while OnStartInterface,
 * OnStartInterfaceByName and FixedUpdate find one and pass it to Dispatch. Entries are shared with
 * the snapshot a dispatch walks, so the removed mark is what stops a handler erased from its list
 * after the walk began. An owner's end erases nothing: its entries stay listed and are passed over
 * until something removes them.
 */
#include "game/triggers/interface_mgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/core/debug_mgr.h"
#include "game/triggers/interface_expand.h"

namespace torchfall {

namespace {

void FacadeInfo(std::string_view line) { DebugMgr::GetInstance()->Debug(line); }
void FacadeError(std::string_view line) { DebugMgr::GetInstance()->DebugError(line); }

// A node that is gone, or due to go, acts no more.
bool OwnerGone(const engine::Ref<engine::Component>& owner) {
  engine::Component* component = owner.Get();
  if (component == nullptr || component->IsDestroyRequested()) {
    return true;
  }
  // The object is asked separately, so a destroy request made on it rather than on the component
  // counts as gone, as does a component without an object.
  engine::GameObject* object = component->gameObject();
  return object == nullptr || object->IsDestroyRequested();
}

}  // namespace

std::size_t InterfaceList::GoneOwnerCount() const {
  return static_cast<std::size_t>(std::ranges::count_if(entries_, [](const std::shared_ptr<Entry>& entry) {
    return !entry->removed && entry->has_owner && OwnerGone(entry->owner);
  }));
}

// Compares handlers only, so an entry whose owner is gone still counts here, unlike in
// LiveHandlers.
bool InterfaceList::Contains(const InterAction& handler) const {
  return std::ranges::any_of(entries_, [&handler](const auto& entry) { return entry->handler == handler; });
}

std::vector<InterAction> InterfaceList::Handlers() const {
  std::vector<InterAction> handlers;
  handlers.reserve(entries_.size());
  for (const auto& entry : entries_) {
    handlers.push_back(entry->handler);
  }
  return handlers;
}

std::vector<InterAction> InterfaceList::LiveHandlers() const {
  std::vector<InterAction> handlers;
  for (const auto& entry : entries_) {
    if (!entry->removed && !(entry->has_owner && OwnerGone(entry->owner))) {
      handlers.push_back(entry->handler);
    }
  }
  return handlers;
}

std::vector<InterfaceList::LiveHandler> InterfaceList::LiveHandlersWithOwners() const {
  std::vector<LiveHandler> handlers;
  handlers.reserve(entries_.size());
  for (const auto& entry : entries_) {
    if (!entry->removed && !(entry->has_owner && OwnerGone(entry->owner))) {
      // A null owner in the result means the handler was registered without one, since entries
      // whose owner is gone were filtered out above.
      handlers.push_back({entry->handler, entry->has_owner ? entry->owner.Get() : nullptr});
    }
  }
  return handlers;
}

void InterfaceMgr::ClearHandlers() {
  for (auto& [kind, list] : interfaces) {
    for (const auto& entry : list.entries_) {
      entry->removed = true;  // a dispatch under way skips them from here on
    }
    // The kinds stay as keys, so raising one later finds an empty list and returns it, where a
    // kind never added logs a line and returns null.
    list.entries_.clear();
  }
}

void InterfaceMgr::AddInterface(TriggerKind kind, InterAction handler, engine::Component* owner) {
  auto entry = std::make_shared<InterfaceList::Entry>();
  entry->handler = std::move(handler);
  // has_owner keeps two empty cases apart: an entry added without an owner stays eligible to run,
  // while one whose owner reference has since become null is skipped.
  if (owner != nullptr) {
    entry->owner = owner;
    entry->has_owner = true;
  }
  auto it = interfaces.find(kind);
  if (it == interfaces.end()) {
    it = interfaces.emplace(std::string(kind), InterfaceList{}).first;
  }
  // Duplicates are accepted: a handler added twice runs twice per dispatch.
  it->second.entries_.push_back(std::move(entry));
}

void InterfaceMgr::RemoveInterface(TriggerKind kind, const InterAction& handler) {
  auto it = interfaces.find(kind);
  if (it == interfaces.end()) {
    FacadeInfo("不存在这个事件类型");
    return;
  }
  // Takes out the first match only, so a handler added twice still runs once per dispatch
  // afterwards; RemoveInterfaceQuietly takes every match.
  auto& entries = it->second.entries_;
  for (auto at = entries.begin(); at != entries.end(); ++at) {
    if ((*at)->handler == handler) {
      // A dispatch holding a snapshot sees the mark and skips it.
      (*at)->removed = true;
      entries.erase(at);
      engine::Log::Info("移除成功");
      return;
    }
  }
  engine::Log::Info(" 移除失败，内部不存在这个事件");
}

void InterfaceMgr::RemoveInterfaceOfKind(TriggerKind kind, const InterAction& handler) {
  if (interfaces.find(kind) != interfaces.end()) {
    // A handler has no name of its own; the kind says which list it was taken from.
    FacadeInfo("移除事件" + std::string(kind));
  }
  RemoveInterface(kind, handler);
}

std::size_t InterfaceMgr::RemoveInterfaceQuietly(TriggerKind kind, const InterAction& handler) {
  auto it = interfaces.find(kind);
  if (it == interfaces.end()) {
    return 0;
  }
  auto& entries = it->second.entries_;
  std::size_t removed = 0;
  for (auto at = entries.begin(); at != entries.end();) {
    if ((*at)->handler == handler) {
      (*at)->removed = true;
      // erase returns the entry after the gap, so the iterator advances only when nothing was
      // erased; three equal entries give a result of 3.
      at = entries.erase(at);
      ++removed;
    } else {
      ++at;
    }
  }
  return removed;
}

const InterfaceList* InterfaceMgr::Dispatch(const InterfaceList& list, InterData* data) const {
  // The list may change while its handlers run (a handler that spawns a node whose row
  // registers another): walk a snapshot, and honour removals made meanwhile.
  const std::vector<std::shared_ptr<InterfaceList::Entry>> snapshot = list.entries_;
  // Handlers added during the walk wait for the next dispatch. The checks come just before each
  // call, so with A, B and C listed, A removing B leaves C as the next to run.
  for (const auto& entry : snapshot) {
    if (entry->removed || (entry->has_owner && OwnerGone(entry->owner))) {
      continue;
    }
    entry->handler(data);
  }
  return &list;
}

const InterfaceList* InterfaceMgr::OnStartInterface(TriggerKind kind, InterData* data) {
  auto it = interfaces.find(kind);
  if (it == interfaces.end()) {
    FacadeInfo("不存在这个类型的事件：" + std::string(kind));
    return nullptr;
  }
  return Dispatch(it->second, data);
}

const InterfaceList* InterfaceMgr::OnStartInterfaceByName(std::string_view name, InterData* data) {
  // An unresolved name is logged as an error, while a known name that has no list gets only the
  // info line below; both return null.
  if (ResolveGameName(name) == GameNameKind::Unknown) {
    engine::Log::Error("名字为空，未查找到此名字的接口");
    return nullptr;
  }
  auto it = interfaces.find(name);
  if (it == interfaces.end()) {
    FacadeInfo("不存在这个类型的事件：" + std::string(name));
    return nullptr;
  }
  return Dispatch(it->second, data);
}

const InterfaceList* InterfaceMgr::OnGetInterface(TriggerKind kind) const {
  auto it = interfaces.find(kind);
  if (it == interfaces.end()) {
    FacadeInfo("不存在这个类型的事件：" + std::string(kind));
    return nullptr;
  }
  return &it->second;
}

void InterfaceMgr::AddInterfaceBind(MyInterface* obj) {
  for (auto& [kind, handler] : InterfaceExpand::OnBaseBuff(obj)) {
    // Added without an owner, so these entries stay live until they are removed or the lists are
    // cleared.
    AddInterface(kind, handler);
  }
}

void InterfaceMgr::RemoveInterfaceBind(MyInterface* obj) {
  // The handlers are built anew and found by equality with the stored ones. A missing kind or
  // handler is logged and the remaining pairs are still processed.
  for (auto& [kind, handler] : InterfaceExpand::OnBaseBuff(obj)) {
    auto it = interfaces.find(kind);
    if (it == interfaces.end()) {
      FacadeError("不存在这个类型的事件：" + kind);
      continue;
    }
    auto& entries = it->second.entries_;
    bool found = false;
    for (auto at = entries.begin(); at != entries.end(); ++at) {
      if ((*at)->handler == handler) {
        (*at)->removed = true;
        entries.erase(at);
        found = true;
        break;
      }
    }
    if (!found) {
      FacadeError(fmt::format("出现报错，内部不存在此事件{}|{}", kind, kind));
    }
  }
}

void InterfaceMgr::FixedUpdate() {
  m_DropTimedata.CurrentTime = static_cast<float>(engine::Time::time());
  // Looked up directly, so a step with no such list passes without a log line. The record is one
  // member reused at each step, so a handler that keeps the pointer sees its time overwritten.
  auto it = interfaces.find(MyDropTime::kInterfaceName);
  if (it != interfaces.end()) {
    Dispatch(it->second, &m_DropTimedata);
  }
}

}  // namespace torchfall
