#pragma once
// The base of every behaviour script: a plain object made by name from a table row, bound to
// its node, with its handlers in slot order (see m_interface_add_ex.h for what each slot means
// under each trigger kind). A script lives as long as a hook, a registration or its node's
// record holds one of its handlers.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

class NodeAi;

class InterScrBase : public std::enable_shared_from_this<InterScrBase> {
 public:
  InterScrBase() = default;
  InterScrBase(const InterScrBase&) = delete;
  InterScrBase& operator=(const InterScrBase&) = delete;
  virtual ~InterScrBase() = default;

  // The registered class name ("InterRoundNext").
  [[nodiscard]] virtual std::string_view ScriptName() const = 0;

  // Binds the script to its node and reads its parameters. An override calls this first, keeps
  // LoadData in Data, appends its handlers with AddAct / AddRemoveAct and parses LoadData.
  virtual void InterAwake(const std::string& LoadData, NodeAi* Obj);

  // Slot i's handler, keeping the script alive (what hooks and the dispatcher hold); equal to
  // m_ListAct[i]. An empty handler past the last slot.
  [[nodiscard]] InterAction HeldAct(std::size_t i);
  [[nodiscard]] InterAction HeldRemoveAct(std::size_t i);

  // The node the script belongs to (not owned).
  engine::Ref<NodeAi> m_NodeAi;
  // The handlers in slot order. They do not keep the script alive (the script holding itself
  // would never go); HeldAct gives the keeping ones, which compare equal.
  std::vector<InterAction> m_ListAct;
  // Removal handlers; only scripts meant for OnEquip fill it.
  std::vector<InterAction> m_ListRemoveAct;
  // The parameter string the script was made with.
  std::string Data;

 protected:
  template <class T>
  void AddAct(void (T::*method)(InterData*)) {
    m_ListAct.emplace_back(static_cast<T*>(this), method);
    held_acts_.push_back(MakeHolder(method));
  }
  template <class T>
  void AddRemoveAct(void (T::*method)(InterData*)) {
    m_ListRemoveAct.emplace_back(static_cast<T*>(this), method);
    held_remove_acts_.push_back(MakeHolder(method));
  }

 private:
  template <class T>
  std::function<InterAction(InterScrBase&)> MakeHolder(void (T::*method)(InterData*)) {
    return [method](InterScrBase& self) {
      return InterAction(std::static_pointer_cast<T>(self.shared_from_this()), method);
    };
  }
  std::vector<std::function<InterAction(InterScrBase&)>> held_acts_;
  std::vector<std::function<InterAction(InterScrBase&)>> held_remove_acts_;
};

}  // namespace torchfall
