/*
 * Rebinding empties the plain and holder lists together, so a slot index names the same handler in
 * both; HeldAct and HeldRemoveAct build their handler afresh from the holder on each call.
 */
#include "game/triggers/inter_scr_base.h"

#include "engine/core/installation.h"
#include "game/nodes/node_ai.h"

namespace torchfall {

void InterScrBase::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  (void)LoadData;
  m_NodeAi = Obj;
  m_ListAct.clear();
  m_ListRemoveAct.clear();
  held_acts_.clear();
  held_remove_acts_.clear();
}

void ScriptActivations::Note(std::string_view script) {
  auto it = counts.find(script);
  if (it == counts.end()) {
    // A string is built only for a name's first count, which starts at 0 and leaves here as 1.
    it = counts.emplace(std::string(script), 0).first;
  }
  ++it->second;
}

void InterScrBase::NoteActivation(const InterScrBase& script) {
  if (ScriptActivations* activations = engine::Installation<ScriptActivations>::Current()) {
    activations->Note(script.ScriptName());
  }
}

InterAction InterScrBase::HeldAct(std::size_t i) {
  return i < held_acts_.size() ? held_acts_[i](*this) : InterAction();
}

InterAction InterScrBase::HeldRemoveAct(std::size_t i) {
  return i < held_remove_acts_.size() ? held_remove_acts_[i](*this) : InterAction();
}

}  // namespace torchfall
