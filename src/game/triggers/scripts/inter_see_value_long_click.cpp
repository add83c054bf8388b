/*
 * Shows a node's info while it is held and takes it away on release. InterAwake registers the
 * opening handler first and the closing one second; both hand the node to NodeAiEx, so the script
 * itself keeps no panel state.
 */
#include "game/triggers/scripts/inter_see_value_long_click.h"

#include "engine/core/log.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/node_ai_ex.h"

namespace torchfall {

void InterSeeValueLongClick::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  m_LoadPath = LoadData;
  AddAct(&InterSeeValueLongClick::InterStart);
  AddAct(&InterSeeValueLongClick::InterStartTwo);
}

void InterSeeValueLongClick::InterStart(InterData* /*data*/) {
  if (NodeAi* node = m_NodeAi.Get()) {
    NodeAiEx::InterEntry(node);
  }
}

void InterSeeValueLongClick::InterStartTwo(InterData* /*data*/) {
  engine::Log::Info("松开");
  NodeAiEx::InterEntryExit(m_NodeAi.Get());
}

}  // namespace torchfall
