/*
 * Keeps the children of a group in insertion order with an index by name, and walks the tree to
 * enable, disable, search or destroy nodes. The walks hold pending groups in a vector, so nesting
 * depth uses heap memory rather than call stack. Nodes own their children, and removal passes a
 * detached subtree to Dispose. A child has two names, the key it is stored under and its own
 * EventName, and the two may differ.
 */
#include "game/events/event_group.h"

namespace torchfall {

void EventBase::OnAwake(const std::string& Name, bool enable) {
  EventName = Name;
  isEnable = enable;
}

EventBase* EventChildren::Find(const std::string& Name) const {
  const auto it = index_.find(Name);
  return it == index_.end() ? nullptr : children_[it->second].second.get();
}

bool EventChildren::Add(const std::string& Name, std::unique_ptr<EventBase> node) {
  if (index_.contains(Name)) {
    return false;
  }
  // The size before the append is the slot the new child is about to take, so this line has to
  // come before emplace_back.
  index_.emplace(Name, children_.size());
  children_.emplace_back(Name, std::move(node));
  return true;
}

std::unique_ptr<EventBase> EventChildren::Remove(const std::string& Name) {
  const auto it = index_.find(Name);
  if (it == index_.end()) {
    return nullptr;
  }
  // The slot is copied out first because erasing the index entry invalidates the iterator.
  const std::size_t at = it->second;
  std::unique_ptr<EventBase> removed = std::move(children_[at].second);
  index_.erase(it);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
  // Children behind the gap moved down by one, so their index entries are rewritten. Removing A
  // from A, B, C leaves B at 0 and C at 1. Removal therefore costs time in proportion to the
  // children that follow.
  for (std::size_t i = at; i < children_.size(); ++i) {
    index_[children_[i].first] = i;
  }
  return removed;
}

std::vector<EventChildren::Child> EventChildren::TakeAll() {
  index_.clear();
  return std::exchange(children_, {});
}

namespace {

// Destroys a subtree without recursion: a group's children are taken out before it goes.
void Dispose(std::vector<EventChildren::Child> nodes) {
  while (!nodes.empty()) {
    std::unique_ptr<EventBase> node = std::move(nodes.back().second);
    nodes.pop_back();
    if (auto* group = dynamic_cast<EventGroup*>(node.get())) {
      // Once emptied, the group is destroyed at the end of this pass, and its destructor calls
      // Dispose with an empty list, so the nested call ends at once.
      for (auto& child : group->Childs.TakeAll()) {
        nodes.push_back(std::move(child));
      }
    }
  }
}

}  // namespace

EventGroup::~EventGroup() { Dispose(Childs.TakeAll()); }

void EventGroup::RemoveAll() { Dispose(Childs.TakeAll()); }

void EventGroup::OnEnable() { SetSubtree(true); }

void EventGroup::OnDisable() { SetSubtree(false); }

void EventGroup::SetSubtree(bool enable) {
  isEnable = enable;
  std::vector<const EventGroup*> groups{this};
  while (!groups.empty()) {
    const EventGroup* group = groups.back();
    groups.pop_back();
    for (const auto& [key, child] : group->Childs) {
      if (auto* subgroup = dynamic_cast<EventGroup*>(child.get())) {
        // The flag is set directly because calling OnEnable on the subgroup would start a second
        // walk inside this one.
        subgroup->isEnable = enable;
        groups.push_back(subgroup);
      } else if (enable) {
        child->OnEnable();
      } else {
        child->OnDisable();
      }
    }
  }
}

void EventGroup::AddChildEvent(const std::string& Name, std::unique_ptr<EventBase> AddEvent) {
  if (AddEvent == nullptr) {
    engine::Log::Error("EventGroup: no node to add under " + Name);
    return;
  }
  if (Childs.Find(Name) != nullptr) {
    engine::Log::Error("重复添加已存在的事件");
    return;
  }
  // A node that already has a name keeps it, so Find reaches it by key while GetChildEnable
  // reaches it by EventName.
  if (AddEvent->EventName.empty()) {
    AddEvent->EventName = Name;
  }
  Childs.Add(Name, std::move(AddEvent));
}

void EventGroup::RemoveEventAll(const std::string& Name) {
  std::unique_ptr<EventBase> removed = Childs.Remove(Name);
  if (removed == nullptr) {
    engine::Log::Error("不存在此事件名" + Name);
    return;
  }
  std::vector<EventChildren::Child> doomed;
  doomed.emplace_back(Name, std::move(removed));
  Dispose(std::move(doomed));
}

EventBase* EventGroup::GetChildEnable(const EventGroup* Event, const std::string& Name, EventBase* ret) {
  if (Event == nullptr) {
    return ret;
  }
  // Depth first in child order: each frame is a group and the next child to look at.
  std::vector<std::pair<const EventGroup*, std::size_t>> path{{Event, 0}};
  while (!path.empty()) {
    auto& [group, next] = path.back();
    if (next >= group->Childs.size()) {
      path.pop_back();
      continue;
    }
    EventBase* child = group->Childs[next].second.get();
    // The position advances before a frame is pushed, because emplace_back may move the vector and
    // leave the references group and next dangling.
    ++next;
    if (const auto* subgroup = dynamic_cast<const EventGroup*>(child)) {
      path.emplace_back(subgroup, 0);
    } else if (child->EventName == Name) {
      return child;
    }
  }
  return ret;
}

void EventGroup::GetEnable(const std::string& Name) { SetByName(Name, true); }

void EventGroup::GetDisable(const std::string& Name) { SetByName(Name, false); }

void EventGroup::SetByName(const std::string& Name, bool enable) {
  for (const auto& [key, child] : Childs) {
    EventBase* target = nullptr;
    // A direct child that matches by its own name may be a group, and then its whole subtree
    // changes. A group with another name contributes only the first matching event below it.
    if (child->EventName == Name) {
      target = child.get();
    } else if (const auto* group = dynamic_cast<const EventGroup*>(child.get())) {
      target = GetChildEnable(group, Name, nullptr);
      if (target == nullptr) {
        engine::Log::Info("没有查找到指定事件");
      }
    }
    if (target == nullptr) {
      continue;
    }
    if (enable) {
      target->OnEnable();
    } else {
      target->OnDisable();
    }
  }
}

void EventGroup::WrongKind(const std::string& Name) {
  engine::Log::Error("事件类型不符: \"" + Name + "\" is a group or holds another payload type");
}

}  // namespace torchfall
