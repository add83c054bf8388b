#pragma once
// A node that makes another by chance: each trigger draws a number from 0 to 1 and, at or
// below Range, spawns InsNodeID on the first free cell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterInsNode : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterInsNode";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // "{0}" the chance as a percentage, "{1}" the name of the node it makes.
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  [[nodiscard]] EntryAction GetAddInsEntryAct() override;
  // A contributor set from outside replaces the script's own.
  void SetAddInsEntryAct(EntryAction value) override { addInsEntryAct_ = std::move(value); }

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterInsNode::Data));
    v(engine::Field("Range", &InterInsNode::Range));
    v(engine::Field("InsNodeID", &InterInsNode::InsNodeID));
    v(engine::Field("InsNodeName", &InterInsNode::InsNodeName));
    v(engine::Field("InsEntryStr", &InterInsNode::InsEntryStr));
  }

  float Range = 0;
  std::int32_t InsNodeID = 0;
  std::string InsNodeName;
  std::string InsEntryStr;
  // The line as it was last filled.
  std::string m_NodeText;

 private:
  EntryAction addInsEntryAct_;
};

}  // namespace torchfall
