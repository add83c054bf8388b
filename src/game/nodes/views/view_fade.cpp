#include "game/nodes/views/view_fade.h"

#include <algorithm>

namespace torchfall {

namespace {

// A text is gone by the time the node is half faded: a dying node's name must not read over the
// burst or over what takes its cell (a merge drops its result where the target was).
float TextShare(float alpha) { return std::clamp(2 * alpha - 1, 0.0f, 1.0f); }

}  // namespace

engine::Color ViewFade::GetColor() const {
  engine::Color color = fade_body_ ? fade_body_.GetColor() : engine::Color::White();
  color.a = alpha_;
  return color;
}

void ViewFade::SetColor(engine::Color color) {
  alpha_ = color.a;
  if (fade_body_) {
    fade_body_.SetColor(color);
  }
  for (const Part& part : fade_parts_) {
    engine::Color own = part.get();
    own.a = part.authored_alpha * (part.text ? TextShare(color.a) : color.a);
    part.set(own);
  }
}

void ViewFade::SetMaterialColor(std::string_view name, engine::Color color) {
  if (fade_body_) {
    fade_body_.SetMaterialColor(name, color);
  }
}

engine::Color ViewFade::GetMaterialColor(std::string_view name) const {
  return fade_body_ ? fade_body_.GetMaterialColor(name) : engine::Color::Clear();
}

void ViewFade::ClearFadeParts() {
  fade_body_ = {};
  fade_parts_.clear();
  alpha_ = 1;
}

void ViewFade::AddFadePart(const ViewPicture& part) {
  if (part) {
    fade_parts_.push_back({[part] { return part.GetColor(); }, [part](engine::Color c) { part.SetColor(c); },
                           part.GetColor().a, false});
  }
}

void ViewFade::AddFadePart(const ViewText& part) {
  if (part) {
    fade_parts_.push_back({[part] { return part.GetColor(); }, [part](engine::Color c) { part.SetColor(c); },
                           part.GetColor().a, true});
  }
}

}  // namespace torchfall
