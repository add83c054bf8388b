#pragma once
// The base of the HP bars: the two refreshes answer the share current / Max and do nothing
// else; the bars below draw it. HpDeastory stops a bar's running animations and
// SetMoveParent hangs it under another transform.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "game/ui/base_panel.h"

namespace torchfall {

// The line both bars log for a zero maximum, when they leave everything as it was.
inline constexpr std::string_view kHpMaxZeroError = "Max值 为 零";

class HpSliderBase : public BasePanel {
  ENGINE_COMPONENT(HpSliderBase)

 public:
  HpSliderBase() = default;

  virtual float SliderRefresh(float Max, float current);
  virtual float SliderRefresh(std::int32_t Max, std::int32_t current, bool isUIRefresh);
  virtual void HpDeastory();
  // Under ParentTran at MovePos, or at its origin when none is given.
  virtual void SetMoveParent(engine::Transform* ParentTran, std::optional<engine::Vector3> MovePos);
};

}  // namespace torchfall
