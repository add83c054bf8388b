#pragma once
// Anything whose colour the animator (or a tween) may drive: sprite renderers, UI images.

#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Colorable {
 public:
  virtual ~Colorable() = default;
  [[nodiscard]] virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
  // The material colour property, for glow and outline tracks; a no-op where there is none.
  virtual void SetMaterialColor(std::string_view /*name*/, Color /*color*/) {}
  [[nodiscard]] virtual Color GetMaterialColor(std::string_view /*name*/) const { return Color::Clear(); }

 protected:
  Colorable() = default;
  Colorable(const Colorable&) = default;
  Colorable& operator=(const Colorable&) = default;
  Colorable(Colorable&&) = default;
  Colorable& operator=(Colorable&&) = default;
};

}  // namespace engine
