#pragma once
// Raises a battle-wide trigger kind by name: every handler of the kind runs with no payload.

#include <string>
#include <string_view>

#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterStartInterface : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterStartInterface";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // InterfaceMgr.OnStartInterface(StartInterfaceName, none).
  void InterStart(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterStartInterface::Data));
    v(engine::Field("StartInterfaceName", &InterStartInterface::StartInterfaceName));
  }

  std::string StartInterfaceName;
};

}  // namespace torchfall
