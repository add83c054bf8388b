/*
 * Supplies the plain defaults of an HP bar: the refreshes only divide, and the other two calls do
 * nothing unless a subclass overrides them.
 */
#include "game/ui/hud/hp_slider_base.h"

namespace torchfall {

float HpSliderBase::SliderRefresh(float Max, float current) { return current / Max; }

float HpSliderBase::SliderRefresh(std::int32_t Max, std::int32_t current, bool /*isUIRefresh*/) {
  // Both sides become floats before dividing: 50 of 200 answers 0.25, where integer division would
  // give 0.
  return static_cast<float>(current) / static_cast<float>(Max);
}

void HpSliderBase::HpDeastory() {}

void HpSliderBase::SetMoveParent(engine::Transform* /*ParentTran*/,
                                 std::optional<engine::Vector3> /*MovePos*/) {}

}  // namespace torchfall
