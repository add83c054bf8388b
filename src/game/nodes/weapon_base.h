#pragma once
// The holder of a weapon's private row copy, on the weapon's scene object.

#include "engine/scene/component.h"
#include "game/tables/records.h"

namespace torchfall {

class WeaponBase : public engine::Component {
  ENGINE_COMPONENT(WeaponBase)

 public:
  WeaponBase() = default;
  WeaponData m_Data;
};

}  // namespace torchfall
