#pragma once
// Using a prop counts in the battle's statistics: OpenCount more props used.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterUseProp : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterUseProp";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Adds OpenCount to the battle's UsepropCount.
  void InterStart(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterUseProp::Data));
    v(engine::Field("OpenCount", &InterUseProp::OpenCount));
  }

  std::int32_t OpenCount = 0;
};

}  // namespace torchfall
