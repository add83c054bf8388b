#pragma once
// Named colour properties of a drawn picture, as authored resources write them: "_Color"
// (tint), "_EmissionColor" (additive glow) and "_OutlineColor" (an outline from the picture's
// alpha), plus the float "_OutlineWidth" in screen pixels. Renderers share a material until
// one asks for a private copy, as the HP bar does before it flashes.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class Material {
 public:
  Material();
  static std::shared_ptr<Material> Make() { return std::make_shared<Material>(); }

  // Unknown names are kept too, so a template may carry properties a later shader reads.
  void SetColor(std::string_view name, Color color);
  // The property, or clear when it was never set.
  [[nodiscard]] Color GetColor(std::string_view name) const;
  [[nodiscard]] bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;

  [[nodiscard]] Color Tint() const { return tint_; }
  [[nodiscard]] Color Emission() const { return emission_; }
  [[nodiscard]] Color Outline() const { return outline_; }
  [[nodiscard]] float OutlineWidth() const { return outline_width_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  // The three the renderer reads every frame, kept apart so drawing does no map look-up.
  Color tint_ = Color::White();
  Color emission_ = Color::Clear();
  Color outline_ = Color::Clear();
  float outline_width_ = 0;
};

inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kEmissionColorProperty = "_EmissionColor";
inline constexpr std::string_view kOutlineColorProperty = "_OutlineColor";
inline constexpr std::string_view kOutlineWidthProperty = "_OutlineWidth";

}  // namespace engine
