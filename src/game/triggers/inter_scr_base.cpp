/*
 * Binds a script to its node with empty handler lists, and builds owning handlers on demand from
 * stored makers.
 */
#include "game/triggers/inter_scr_base.h"

#include "game/nodes/node_ai.h"

namespace torchfall {

void InterScrBase::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  (void)LoadData;
  m_NodeAi = Obj;
  // Each list is cleared with its makers, because slot i must match in both.
  m_ListAct.clear();
  m_ListRemoveAct.clear();
  held_acts_.clear();
  held_remove_acts_.clear();
}

InterAction InterScrBase::HeldAct(std::size_t i) {
  return i < held_acts_.size() ? held_acts_[i](*this) : InterAction();
}

InterAction InterScrBase::HeldRemoveAct(std::size_t i) {
  return i < held_remove_acts_.size() ? held_remove_acts_[i](*this) : InterAction();
}

}  // namespace torchfall
