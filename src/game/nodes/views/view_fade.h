#pragma once
// The colour a node view's animator drives. The view is the first colourable on its object, so
// the animator's colour tracks land here: the body takes the whole colour (a hit's flash) and
// its glow, every other part only the alpha, times the alpha it was authored with (a death's
// fade), so plates stay see-through and each figure keeps its own hue. Texts fade out twice as
// fast, gone when the rest is half faded.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/colorable.h"
#include "game/nodes/views/view_parts.h"

namespace torchfall {

class ViewFade : public engine::Colorable {
 public:
  [[nodiscard]] engine::Color GetColor() const override;
  void SetColor(engine::Color color) override;
  void SetMaterialColor(std::string_view name, engine::Color color) override;
  [[nodiscard]] engine::Color GetMaterialColor(std::string_view name) const override;

 protected:
  ViewFade() = default;
  // Forgets the parts; the view lists them again after its lookups.
  void ClearFadeParts();
  void SetFadeBody(ViewPicture body) { fade_body_ = std::move(body); }
  void AddFadePart(const ViewPicture& part);
  void AddFadePart(const ViewText& part);

 private:
  struct Part {
    std::function<engine::Color()> get;
    std::function<void(engine::Color)> set;
    float authored_alpha = 1;
    bool text = false;  // leaves in the first half of the fade
  };
  ViewPicture fade_body_;
  std::vector<Part> fade_parts_;
  float alpha_ = 1;
};

}  // namespace torchfall
