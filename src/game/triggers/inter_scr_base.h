#pragma once
// The base of every behaviour script: a plain object made by name from a table row, bound to
// its node, with its handlers in slot order (see m_interface_add_ex.h for what each slot means
// under each trigger kind). A script lives as long as a hook, a registration or its node's
// record holds one of its handlers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "game/triggers/trigger_kinds.h"

namespace torchfall {

class NodeAi;

// How often each behaviour script was set off, by script name, while an instance is installed
// (engine::Installation<ScriptActivations>); the autoplayer's report is made of it. A script is
// set off when its first handler runs: the tap of an OnClick row, the press of an OnLongClick
// one, the start of a drag, the trigger of a battle-wide kind, the equip of an OnEquip row.
struct ScriptActivations {
  std::map<std::string, std::int64_t, std::less<>> counts;

  void Note(std::string_view script);
};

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
    held_acts_.push_back(MakeHolder(method, held_acts_.empty()));
  }
  template <class T>
  void AddRemoveAct(void (T::*method)(InterData*)) {
    m_ListRemoveAct.emplace_back(static_cast<T*>(this), method);
    held_remove_acts_.push_back(MakeHolder(method, false));
  }

 private:
  // The first slot's holder notes each call in the installed ScriptActivations; the handler it
  // gives still equals the plain one.
  template <class T>
  std::function<InterAction(InterScrBase&)> MakeHolder(void (T::*method)(InterData*), bool activates) {
    return [method, activates](InterScrBase& self) {
      InterAction plain(std::static_pointer_cast<T>(self.shared_from_this()), method);
      if (!activates) {
        return plain;
      }
      // The plain handler holds the script, so `script` lives as long as the wrapper.
      return plain.Around([plain, script = &self](InterData* data) {
        NoteActivation(*script);
        plain(data);
      });
    };
  }
  static void NoteActivation(const InterScrBase& script);
  std::vector<std::function<InterAction(InterScrBase&)>> held_acts_;
  std::vector<std::function<InterAction(InterScrBase&)>> held_remove_acts_;
};

}  // namespace torchfall
