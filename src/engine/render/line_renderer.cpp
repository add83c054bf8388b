#include "engine/render/line_renderer.h"

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index == 0 || index == 1) {
    points_[index] = position;
  }
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index == 0 || index == 1 ? points_[index] : Vector3{};
}

void LineRenderer::Submit(DrawList& list, const Camera& camera) {
  Vector3 a = points_[0];
  Vector3 b = points_[1];
  if (!use_world_space_) {
    a = transform()->TransformPoint(a);
    b = transform()->TransformPoint(b);
  }
  const Vector3 sa = camera.WorldToScreenPoint(a);
  const Vector3 sb = camera.WorldToScreenPoint(b);
  const Vector2 from{sa.x, sa.y};
  const Vector2 to{sb.x, sb.y};
  if ((to - from).Length() < 0.01f) {
    return;
  }
  const float ppu = camera.PixelsPerUnit();
  // A gradient or a taper is drawn as short pieces; a plain line is one quad.
  const bool plain = start_color_ == end_color_ && start_width_ == end_width_;
  const int pieces = plain ? 1 : 8;
  for (int i = 0; i < pieces; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(pieces);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(pieces);
    const float mid = (t0 + t1) * 0.5f;
    const Color color = Lerp(start_color_, end_color_, mid);
    if (color.a <= 0) {
      continue;
    }
    list.AddLine(Lerp(from, to, t0), Lerp(from, to, t1), Lerp(start_width_, end_width_, mid) * ppu, color);
    if (sprite_ && sprite_->texture) {
      // The strip is even from end to end, so each piece stretches the whole of it.
      list.Back().texture = sprite_->texture;
      list.Back().source = sprite_->rect;
    }
  }
}

}  // namespace engine
