/*
 * Measures and draws a text block at its transform's position, using one conversion from layout
 * units to world units for both.
 */
#include "engine/text/text_mesh.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace engine {

TextMesh::TextMesh() {
  block_.SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Middle});
  block_.SetFontSize(100);
}

Vector2 TextMesh::GetRenderedSize() {
  // Character size 1 and x scale 2 give 0.2, so a 50-unit-wide block measures 10; fabs keeps a
  // mirrored transform from flipping the sign.
  const float unit = character_size_ / 10.0f * std::fabs(transform()->GetLossyScale().x);
  return {block_.GetRenderedWidth() * unit, block_.GetRenderedHeight() * unit};
}

void TextMesh::Submit(DrawList& list, const Camera& camera) {
  const float unit = character_size_ / 10.0f * std::fabs(transform()->GetLossyScale().x);
  const Vector3 at = camera.WorldToScreenPoint(transform()->GetPosition());
  TextPlacement placement;
  placement.rect = {at.x, at.y, 0, 0};
  placement.scale = unit * camera.PixelsPerUnit();
  if (placement.scale <= 0) {
    return;
  }
  block_.AppendTo(list, placement);
}

}  // namespace engine
