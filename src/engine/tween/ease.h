#pragma once
// Easing curves: each maps the share of a tween's time that has passed (0 to 1) to the share of
// the way its value has gone. Back and Elastic overshoot on purpose; every curve starts at 0
// and ends at 1.

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased share for `t`, which is clamped to 0..1 first.
[[nodiscard]] float EaseValue(Ease ease, float t);

// "OutCubic" and so on, for diagnostics and authored data.
[[nodiscard]] std::string_view EaseName(Ease ease);

}  // namespace engine
