/*
 * Binds a table row's scripts to a node and takes them off again. For each position the kind text
 * is parsed, the registry makes a script, the script is woken, and its handler slots go to the
 * node's input hooks or the battle's InterfaceMgr, or run at once. Attach and detach share two
 * records on the node: attach appends to AddActionDics and AttachedRows, detach walks the first
 * and marks a row in the second. The remaining functions handle brace templates and clear a
 * departing node's battle-wide handlers.
 */
#include "game/triggers/m_interface_add_ex.h"

#include <algorithm>
#include <string>

#include "game/core/debug_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_mgr.h"
#include "game/triggers/my_interface_state.h"
#include "game/triggers/script_registry.h"

namespace torchfall {

namespace {

// Only the first kind decides: {"NULL", "OnClick"} counts as a row without scripts, while
// {"OnClick", "NULL"} goes ahead and its second position is skipped with a logged error.
bool RowHasScripts(const std::vector<std::string>& InterfaceType) {
  return !InterfaceType.empty() && InterfaceType.front() != "NULL";
}

// The action and value arrays may be shorter than the kinds: with three kinds and two actions,
// position 2 reads as the shared empty text. Being static, that text outlives the call, so the
// returned reference stays valid.
const std::string& At(const std::vector<std::string>& values, std::size_t i) {
  static const std::string kEmpty;
  return i < values.size() ? values[i] : kEmpty;
}

InterfaceMgr* BattleInterfaceMgr() {
  BattleHost* battle = CurrentBattleHost();
  return battle != nullptr ? battle->GetInterfaceMgr() : nullptr;
}

// Outside a battle this falls back to the default of a fresh TweenQueueData, so callers get a time
// either way.
float QueueLongClickTime() {
  BattleHost* battle = CurrentBattleHost();
  return battle != nullptr ? battle->GetTweenQueueData().LongClickTime : TweenQueueData{}.LongClickTime;
}

// Appends without looking for duplicates, so the list keeps the order of the attaches, which the
// detach loops then follow.
void Record(NodeAi& node, MyInterfaceState kind, const InterAction& handler) {
  node.AddActionDics[kind].push_back(handler);
}

// A kind text that names no member, or a number that does not parse, is a table error: the
// index is skipped with a line that names it.
std::optional<MyInterfaceState> KindAt(const std::vector<std::string>& InterfaceType, std::size_t i) {
  std::optional<MyInterfaceState> kind = ParseInterfaceState(InterfaceType[i]);
  if (!kind) {
    DebugMgr::GetInstance()->DebugError("触发类型不存在：" + InterfaceType[i]);
  }
  return kind;
}

// The newest standing row attached with these arrays and battle-wide side is the one a detach
// takes off: it is marked removed and lets go of the scripts it kept. Its record of handlers
// stays, as the node's AddActionDics does.
void MarkRowRemoved(NodeAi& node, const std::vector<std::string>& InterfaceType,
                    const std::vector<std::string>& InterfaceAction,
                    const std::vector<std::string>& InterfaceValue, bool IsAddInter) {
  // Searching from the back finds the newest match: with the same arrays attached twice, the first
  // detach marks the second row and the next detach marks the first. IsBase is not compared.
  const auto row = std::find_if(
      node.AttachedRows.rbegin(), node.AttachedRows.rend(), [&](const AttachedScriptRow& attached) {
        return !attached.Removed && attached.IsAddInter == IsAddInter &&
               attached.InterfaceType == InterfaceType && attached.InterfaceAction == InterfaceAction &&
               attached.InterfaceValue == InterfaceValue;
      });
  if (row != node.AttachedRows.rend()) {
    row->Removed = true;
    row->Kept.clear();
  }
}

}  // namespace

std::shared_ptr<InterScrBase> m_InterfaceAddEx::GetInterScrBase(const std::string& InterfaceAction,
                                                                const std::string& InterfaceValue,
                                                                NodeAi* node) {
  std::shared_ptr<InterScrBase> script = ScriptRegistry::Current().Create(InterfaceAction);
  if (!script) {
    DebugMgr::GetInstance()->DebugError("脚本变量名不存在" + InterfaceAction);
    return nullptr;
  }
  // The script gets its parameters and node here, before the caller asks it for any handler.
  script->InterAwake(InterfaceValue, node);
  return script;
}

bool m_InterfaceAddEx::Addinterface(NodeAi* node, const std::vector<std::string>& InterfaceType,
                                    const std::vector<std::string>& InterfaceAction,
                                    const std::vector<std::string>& InterfaceValue, bool IsBase,
                                    bool IsAddInter) {
  if (node == nullptr || !RowHasScripts(InterfaceType)) {
    return false;
  }
  OnInsRetEntry* provider = node;
  // Noted before any script is made, so the row stands, and the call returns true, even when every
  // position is skipped.
  node->AttachedRows.push_back(
      {InterfaceType, InterfaceAction, InterfaceValue, IsBase, IsAddInter, false, {}, {}});
  // By index: a script that attaches rows as it wakes would move the record.
  const std::size_t row = node->AttachedRows.size() - 1;
  // One slot for each kind keeps Scripts[i] in step with position i; a skipped position leaves its
  // slot empty.
  node->AttachedRows[row].Scripts.resize(InterfaceType.size());
  for (std::size_t i = 0; i < InterfaceType.size(); ++i) {
    const std::optional<MyInterfaceState> kind = KindAt(InterfaceType, i);
    if (!kind) {
      continue;
    }
    std::shared_ptr<InterScrBase> script =
        GetInterScrBase(At(InterfaceAction, i), At(InterfaceValue, i), node);
    if (!script) {
      continue;
    }
    node->AttachedRows[row].Scripts[i] = script;
    // A script attached under a kind that needs more slots than it has gets empty handlers
    // there, which do nothing.
    switch (*kind) {
      case MyInterfaceState::OnClick: {
        InterAction tap = script->HeldAct(0);
        if (IsBase) {
          node->AddClickAction(tap);
        }
        Record(*node, *kind, tap);
        break;
      }
      case MyInterfaceState::OnLongClick: {
        InterAction press = script->HeldAct(0);
        InterAction release = script->HeldAct(1);
        if (IsBase) {
          node->AddLongClickAction(press);
          node->AddlongClickUpAction(release);
        }
        Record(*node, *kind, press);
        Record(*node, *kind, release);
        // Set whatever IsBase says, whereas a detach sets it again only with IsBase.
        node->SetLongClickTime(QueueLongClickTime());
        break;
      }
      case MyInterfaceState::OnDrag: {
        InterAction start = script->HeldAct(0);
        InterAction move = script->HeldAct(1);
        InterAction end = script->HeldAct(2);
        if (IsBase) {
          node->AddDragStartAction(start);
          node->AddDragAction(move);
          node->AddDragEndAction(end);
        }
        Record(*node, *kind, start);
        Record(*node, *kind, move);
        Record(*node, *kind, end);
        break;
      }
      case MyInterfaceState::OnKill:
        // An OnKill script hands out no handler here, so the row holds the script itself until a
        // detach clears Kept.
        node->AttachedRows[row].Kept.push_back(script);
        break;
      case MyInterfaceState::OnEquip:
        node->AttachedRows[row].Kept.push_back(script);
        if (IsAddInter) {
          // Runs during the attach itself and with a null payload, so an OnEquip action must not
          // expect data.
          script->HeldAct(0)(nullptr);
        }
        break;
      default:
        // Kinds 5 to 10 use slot 0. A number such as 12 also lands here: its script is made and
        // woken, but no handler is registered or recorded.
        if (IsBattleWideKind(*kind)) {
          InterAction handler = script->HeldAct(0);
          if (IsAddInter) {
            if (InterfaceMgr* mgr = BattleInterfaceMgr()) {
              mgr->AddInterface(TriggerKindOf(static_cast<int>(*kind)), handler, node);
            }
          }
          // Recorded even when nothing was registered (no battle, or IsAddInter false), so a later
          // detach may ask for a handler the manager does not hold and log that.
          Record(*node, *kind, handler);
        }
        break;
    }
    if (IsBase) {
      // Panel lines depend on the script's class, not on the trigger kind: for a script that is no
      // OnInsAddEntry the cast gives null and nothing is added.
      if (auto* contributor = dynamic_cast<OnInsAddEntry*>(script.get())) {
        AddInterEntry(provider, contributor);
      }
    }
  }
  return true;
}

bool m_InterfaceAddEx::Removeinterface(NodeAi* node, const std::vector<std::string>& InterfaceType,
                                       const std::vector<std::string>& InterfaceAction,
                                       const std::vector<std::string>& InterfaceValue, bool IsBase,
                                       bool IsAddInter) {
  if (node == nullptr) {
    return false;
  }
  InterfaceMgr* mgr = BattleInterfaceMgr();
  // Every battle-wide handler ever recorded is tried, in record order; the record stays.
  for (const auto& [kind, handlers] : node->AddActionDics) {
    const TriggerKind name = TriggerKindOf(static_cast<int>(kind));
    if (name.empty()) {
      continue;
    }
    // This covers the handlers of all rows on the node, not just the one being detached, and runs
    // before the row is checked, so a row without scripts still sets it off. A second detach tries
    // the same handlers again.
    for (const InterAction& handler : handlers) {
      if (mgr != nullptr) {
        mgr->RemoveInterfaceOfKind(name, handler);
      }
    }
  }
  if (!RowHasScripts(InterfaceType)) {
    return false;
  }
  // Marked before the loop below wakes new scripts, so a row attached by one of them cannot be
  // mistaken for the one being detached.
  MarkRowRemoved(*node, InterfaceType, InterfaceAction, InterfaceValue, IsAddInter);
  OnInsRetEntry* provider = node;
  for (std::size_t i = 0; i < InterfaceType.size(); ++i) {
    const std::optional<MyInterfaceState> kind = KindAt(InterfaceType, i);
    if (!kind) {
      continue;
    }
    // A detach makes and wakes a new script for each position, so whatever InterAwake does happens
    // here too.
    std::shared_ptr<InterScrBase> script =
        GetInterScrBase(At(InterfaceAction, i), At(InterfaceValue, i), node);
    if (!script) {
      continue;
    }
    switch (*kind) {
      case MyInterfaceState::OnEquip:
        if (IsAddInter) {
          // The removal action belongs to the script just made, so it does not see instance fields
          // that the attached script changed.
          script->HeldRemoveAct(0)(nullptr);
        }
        break;
      case MyInterfaceState::OnClick:
        if (IsBase) {
          node->RemoveClickAction(script->HeldAct(0));
        }
        break;
      case MyInterfaceState::OnLongClick:
        if (IsBase) {
          node->RemoveLongClickAction(script->HeldAct(0));
          node->RemovelongClickUpAction(script->HeldAct(1));
          node->SetLongClickTime(QueueLongClickTime());
        }
        break;
      case MyInterfaceState::OnDrag:
        if (IsBase) {
          node->RemoveDragStartAction(script->HeldAct(0));
          node->RemoveDragAction(script->HeldAct(1));
          node->RemoveDragEndAction(script->HeldAct(2));
        }
        break;
      // OnKill ends up here and needs nothing more, since it is not battle-wide and MarkRowRemoved
      // deals with its kept script.
      default:
        if (IsBattleWideKind(*kind) && IsAddInter && mgr != nullptr) {
          mgr->RemoveInterfaceOfKind(TriggerKindOf(static_cast<int>(*kind)), script->HeldAct(0));
        }
        break;
    }
    if (IsBase) {
      if (auto* contributor = dynamic_cast<OnInsAddEntry*>(script.get())) {
        RemoveInterEntry(provider, contributor);
      }
    }
  }
  return true;
}

void m_InterfaceAddEx::AddInterEntry(OnInsRetEntry* provider, OnInsAddEntry* script) {
  if (provider != nullptr && script != nullptr) {
    provider->GetInsEntryAct().Add(script->GetAddInsEntryAct());
  }
}

void m_InterfaceAddEx::RemoveInterEntry(OnInsRetEntry* provider, OnInsAddEntry* script) {
  if (provider != nullptr && script != nullptr) {
    provider->GetInsEntryAct().Remove(script->GetAddInsEntryAct());
  }
}

// "a{x}b{y" gives only "x": the second brace never closes, so the scan ends there.
std::vector<std::string> m_InterfaceAddEx::ExtractStrings(std::string_view Template) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = Template.find('{', at);
    if (open == std::string_view::npos) {
      return names;
    }
    const std::size_t close = Template.find('}', open + 1);
    if (close == std::string_view::npos) {
      return names;
    }
    // The run between the braces may hold a "{" but no "}": "{a{b}" names "a{b".
    names.emplace_back(Template.substr(open + 1, close - open - 1));
    at = close + 1;
  }
}

// Counts brace pairs and ignores the text inside them: "Deal {0} in {1}" with {"5"} gives "Deal 5
// in {1}". Inserted text is not scanned again, so braces in a replacement stay as they are.
std::string m_InterfaceAddEx::ExSettractStrings(std::string_view Template,
                                                const std::vector<std::string>& replacements) {
  std::string filled;
  std::size_t at = 0;
  std::size_t k = 0;
  while (true) {
    const std::size_t open = Template.find('{', at);
    // With no "{" left, the second search must be skipped: npos + 1 wraps to 0 and would search
    // from the start.
    const std::size_t close = open == std::string_view::npos ? open : Template.find('}', open + 1);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      // The rest is copied as it stands, including a "{" that never closes.
      filled.append(Template.substr(at));
      return filled;
    }
    filled.append(Template.substr(at, open - at));
    if (k < replacements.size()) {
      filled.append(replacements[k]);
    } else {
      filled.append(Template.substr(open, close - open + 1));
    }
    ++k;
    at = close + 1;
  }
}

// Unlike Removeinterface, this wakes no scripts and leaves the input hooks, panel lines and
// AttachedRows alone. Without a battle manager there is nothing to detach from.
void DetachRecordedHandlers(NodeAi& node) {
  BattleHost* battle = CurrentBattleHost();
  InterfaceMgr* mgr = battle != nullptr ? battle->GetInterfaceMgr() : nullptr;
  if (mgr == nullptr) {
    return;
  }
  for (const auto& [kind, handlers] : node.AddActionDics) {
    const TriggerKind name = TriggerKindOf(static_cast<int>(kind));
    if (name.empty()) {
      continue;
    }
    for (const InterAction& handler : handlers) {
      mgr->RemoveInterfaceQuietly(name, handler);
    }
  }
}

}  // namespace torchfall
