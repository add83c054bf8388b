#pragma once
// The holder of a prop's private row copy, on the prop's scene object.

#include "engine/scene/component.h"
#include "game/tables/records.h"

namespace torchfall {

class PropBase : public engine::Component {
  ENGINE_COMPONENT(PropBase)

 public:
  PropBase() = default;
  PropData m_Data;
};

}  // namespace torchfall
