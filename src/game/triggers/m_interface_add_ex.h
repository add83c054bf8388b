#pragma once
// Turns a table row's three script arrays into behaviour scripts bound to a node, and takes
// them off again when a weapon is unequipped. Position i of the arrays: on trigger kind
// InterfaceType[i], run the script named InterfaceAction[i] with the parameters
// InterfaceValue[i].
//
// IsBase governs the node's own side (its input hooks and information-panel lines), IsAddInter
// the battle-wide side (InterfaceMgr and the OnEquip action). The handlers of every kind but
// OnKill and OnEquip are recorded in the node's AddActionDics whatever the flags; a detach
// tries every recorded battle-wide handler, so an unequip logs one line for each. Each attach
// is noted in the node's AttachedRows, which keeps the OnKill and OnEquip scripts (no handler
// does); a detach marks the newest standing row of the same arrays removed and lets them go.
//
// What each handler slot means under each kind:
//   OnClick      [0] tap
//   OnLongClick  [0] long press reached, [1] release after it
//   OnDrag       [0] drag start, [1] each move, [2] drag end
//   OnEquip      [0] run on attach; removal [0] run on detach
//   OnAtkEnemy .. OnFireChange  [0] the trigger

#include <string>
#include <string_view>
#include <vector>

#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class NodeAi;

class m_InterfaceAddEx {
 public:
  // False when the row has no scripts (no first kind, or "NULL"); true otherwise.
  static bool Addinterface(NodeAi* node, const std::vector<std::string>& InterfaceType,
                           const std::vector<std::string>& InterfaceAction,
                           const std::vector<std::string>& InterfaceValue, bool IsBase, bool IsAddInter);
  static bool Removeinterface(NodeAi* node, const std::vector<std::string>& InterfaceType,
                              const std::vector<std::string>& InterfaceAction,
                              const std::vector<std::string>& InterfaceValue, bool IsBase, bool IsAddInter);

  // A new script of that class, awake with the parameters for the node; null (logged
  // "脚本变量名不存在" + name) when the registry has no such script.
  static std::shared_ptr<InterScrBase> GetInterScrBase(const std::string& InterfaceAction,
                                                       const std::string& InterfaceValue, NodeAi* node);

  // Appends (removes, by identity) a script's contributor to (from) the node's combined one.
  static void AddInterEntry(OnInsRetEntry* provider, OnInsAddEntry* script);
  static void RemoveInterEntry(OnInsRetEntry* provider, OnInsAddEntry* script);

  // The names between braces of each "{...}" in the template, in order ("{}" gives "").
  static std::vector<std::string> ExtractStrings(std::string_view Template);
  // The k-th "{...}" replaced by replacements[k]; matches past the list stay as they are.
  static std::string ExSettractStrings(std::string_view Template,
                                       const std::vector<std::string>& replacements);
};

// Detaches every battle-wide handler the node's AddActionDics records, quietly: a node that is
// destroyed stops acting. Its record stays as it is.
void DetachRecordedHandlers(NodeAi& node);

}  // namespace torchfall
