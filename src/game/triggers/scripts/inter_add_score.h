#pragma once
// A node that is used or opened scores: its Score goes to the battle's.

#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterAddScore : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterAddScore";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Adds the node's Score (when it has one) to the battle's.
  void InterStart(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterAddScore::Data));
  }
};

}  // namespace torchfall
