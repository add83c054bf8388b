#pragma once
// A chest: the node leaves the board and a weapon always drops where it stood, its quality
// drawn with one weight per grade.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterDropWeapon : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterDropWeapon";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Removes the node, drops the weapon (chance 1) and lets the board fall.
  void InterStart(InterData* data);

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterDropWeapon::Data));
    v(engine::Field("DropWeaponQuality", &InterDropWeapon::DropWeaponQuality));
  }

  // Every piece of the parameters, one weight per grade from 普通 up.
  std::vector<float> DropWeaponQuality;
};

}  // namespace torchfall
