#include "game/nodes/node_ai.h"

#include <stdexcept>

#include "engine/core/run_state.h"
#include "engine/scene/game_object.h"
#include "game/nodes/node_type_ext.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/m_interface_add_ex.h"

namespace torchfall {

namespace {
// One drag at a time across every node of the run.
struct DragState {
  bool IsDragStart = false;
};

void Raise(const InterActions& actions) {
  if (actions.Empty()) {
    return;
  }
  InterData data;
  actions.Invoke(&data);
}
}  // namespace

bool NodeAi::GetIsDragStart() { return engine::RunState::Local<DragState>().IsDragStart; }
void NodeAi::SetIsDragStart(bool value) { engine::RunState::Local<DragState>().IsDragStart = value; }

void NodeAi::OnAwake(const NodeDataContainer* /*NodeCon*/, const NodeRowData& /*Data*/) {
  nodepos = {IntTwo{0, 0}};
  InterfaceType.clear();
  InterfaceAction.clear();
  InterfaceValue.clear();
}

void NodeAi::DestoryMap() {
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->RemoveMap(this, CurrentNodePos.X, CurrentNodePos.Y);
  }
}

void NodeAi::DestorySelf() {
  // A spent gem or potion must stop acting now, not when its object finally goes.
  if (!handlers_detached_) {
    handlers_detached_ = true;
    DetachRecordedHandlers(*this);
  }
  if (gameObject() != nullptr) {
    engine::Destroy(gameObject(), 0.5f);
  }
}

void NodeAi::OnDestroy() {
  if (!handlers_detached_) {
    handlers_detached_ = true;
    DetachRecordedHandlers(*this);
  }
}

void NodeAi::OnInsEntry() {
  m_RetEntryList.clear();
  if (!m_InsEntryAct.Empty()) {
    m_InsEntryAct.Invoke(m_RetEntryList);
  }
}

void NodeAi::ClickAction() { Raise(clickActions); }
void NodeAi::LongClickAction() { Raise(longClickActions); }
void NodeAi::LongClickUpAction() { Raise(longClickUpActions); }
void NodeAi::DragStartAction() { Raise(dragStartActions); }
void NodeAi::DragAction() { Raise(dragActions); }
void NodeAi::DragEndAction() { Raise(dragEndActions); }
void NodeAi::OnKillAction() { Raise(onKillActions); }

std::map<std::string, InterAction> NodeAi::GetInterDic() const {
  throw std::logic_error("NodeAi.InterDic is not implemented: nodes publish no trigger handlers");
}

void NodeAi::SetInterDic(std::map<std::string, InterAction> /*value*/) {
  throw std::logic_error("NodeAi.InterDic is not implemented: nodes publish no trigger handlers");
}

std::string_view NodeTypeExt::GetName(NodeType nodeType) {
  switch (nodeType) {
    case NodeType::Player:
      return "角色";
    case NodeType::Enemy:
      return "敌人";
    case NodeType::Boss:
      return "Boss";
    case NodeType::Weapon:
      return "装备";
    case NodeType::Prop:
      return "道具";
  }
  return "未知";
}

}  // namespace torchfall
