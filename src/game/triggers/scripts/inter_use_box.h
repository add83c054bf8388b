#pragma once
// Opening a chest counts in the battle's statistics: OpenCount more opened chests.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterUseBox : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterUseBox";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Adds OpenCount to the battle's BoxOpenCount.
  void InterStart(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterUseBox::Data));
    v(engine::Field("OpenCount", &InterUseBox::OpenCount));
  }

  std::int32_t OpenCount = 0;
};

}  // namespace torchfall
