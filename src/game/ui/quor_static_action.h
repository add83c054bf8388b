#pragma once
// A floating label in the world, and durations written as the interface shows them.

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class TextMesh;
}

namespace torchfall {

class QuorStaticAction {
 public:
  // A new object "InsUI" in the active scene with a world-space text at local position `Pos`,
  // scaled `size` on every axis, centred on its transform; `Textstring` when there is one.
  static engine::TextMesh* InsWorldText(engine::Vector3 Pos, float size,
                                        const std::optional<std::string>& Textstring);
  // Seconds as colon-separated whole numbers: "45", "1:30" (minutes), "1:2:5" (hours) and
  // "1:1:1:1" (days). Each field is rounded, halves to even.
  static std::string floatTimeString(float Time);
};

}  // namespace torchfall
