/*
 * Turns corner rectangles and line segments into the centre, size and rotation a DrawQuad holds,
 * then appends them in call order. Clips are copied into the quad, so the caller's pointer need
 * only last for the call.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectF RectF::Intersect(const RectF& other) const {
  const float x0 = std::max(x, other.x);
  const float y0 = std::max(y, other.y);
  const float x1 = std::min(xMax(), other.xMax());
  const float y1 = std::min(yMax(), other.yMax());
  // Spans 0 to 2 and 5 to 6 give x0 = 5 and x1 = 2; the clamp turns that -3 into width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void DrawList::AddImage(TexturePtr texture, PixelRect source, Vector2 min, Vector2 max, Color tint,
                        const RectF* clip) {
  DrawQuad quad;
  quad.texture = std::move(texture);
  quad.source = source;
  quad.center = (min + max) * 0.5f;
  quad.size = max - min;
  quad.tint = tint;
  if (clip != nullptr) {
    quad.clip = *clip;
  }
  quads_.push_back(std::move(quad));
}

void DrawList::AddRect(Vector2 min, Vector2 max, Color color, const RectF* clip) {
  AddImage(nullptr, {}, min, max, color, clip);
}

void DrawList::AddLine(Vector2 from, Vector2 to, float width, Color color, const RectF* clip) {
  const Vector2 delta = to - from;
  DrawQuad quad;
  quad.center = (from + to) * 0.5f;
  quad.size = {delta.Length(), width};
  // Dividing converts radians to the degrees a quad stores: a segment pointing straight up gets
  // 90.
  quad.rotation = std::atan2(delta.y, delta.x) / kDegreesToRadians;
  quad.tint = color;
  if (clip != nullptr) {
    quad.clip = *clip;
  }
  quads_.push_back(std::move(quad));
}

}  // namespace engine
