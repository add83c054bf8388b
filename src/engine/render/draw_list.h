#pragma once
// The one drawing vocabulary of the engine: an ordered list of quads in screen pixels of the
// letterboxed view (origin bottom left, y up, the same space as PointerEvent). Whatever is
// added first is drawn first, so the caller's submission order is the paint order.
//
// How a UI component draws: the render pass hands each registered drawer (see
// RenderService::AddDrawer) the frame's DrawList. A canvas walks its elements in child
// order and, for each visible image, computes its screen rectangle and calls
//   list.AddImage(texture, source_px, rect_min, rect_max, colour, &clip);
// or, for rotated or flipped pictures, fills a DrawQuad and calls list.Add(quad). Text is
// laid out by engine/text (TextLayout) and appended as glyph quads with
// TextLayout::AppendTo(list, ...). Material colours (_Color, _EmissionColor, _OutlineColor)
// go into the quad's tint, emission and outline. Solid rectangles pass no texture.

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/picture/texture.h"

namespace engine {

// An axis-aligned rectangle: x, y of the bottom left corner, then width and height.
struct RectF {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  [[nodiscard]] float xMax() const { return x + w; }
  [[nodiscard]] float yMax() const { return y + h; }
  [[nodiscard]] bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  [[nodiscard]] static RectF FromMinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  // The overlap of two rectangles (zero size when they do not touch).
  [[nodiscard]] RectF Intersect(const RectF& other) const;
  friend bool operator==(const RectF&, const RectF&) = default;
};

enum class BlendMode { Alpha, Additive };

struct DrawQuad {
  TexturePtr texture;  // null: a solid rectangle of `tint`
  PixelRect source;
  Vector2 center;      // screen pixels
  Vector2 size;        // screen pixels, before rotation
  float rotation = 0;  // degrees, counter-clockwise about the centre
  bool flip_x = false;
  bool flip_y = false;
  Color tint = Color::White();      // multiplies the texture (the _Color property)
  Color emission = Color::Clear();  // rgb * a added where the picture is opaque (_EmissionColor)
  Color outline = Color::Clear();   // drawn around the picture's alpha (_OutlineColor)
  float outline_width = 0;          // screen pixels; 0 or a clear outline draws none
  BlendMode blend = BlendMode::Alpha;
  std::optional<RectF> clip;  // screen pixels; nothing outside it is drawn
};

class DrawList {
 public:
  void Add(DrawQuad quad) { quads_.push_back(std::move(quad)); }
  // A picture stretched over [min, max]; `source` w == 0 means the whole texture.
  void AddImage(TexturePtr texture, PixelRect source, Vector2 min, Vector2 max, Color tint,
                const RectF* clip = nullptr);
  void AddRect(Vector2 min, Vector2 max, Color color, const RectF* clip = nullptr);
  // A straight segment `width` pixels thick with square ends.
  void AddLine(Vector2 from, Vector2 to, float width, Color color, const RectF* clip = nullptr);

  [[nodiscard]] const std::vector<DrawQuad>& Quads() const { return quads_; }
  // The quad added last, for a drawer that adds material effects to it.
  [[nodiscard]] DrawQuad& Back() { return quads_.back(); }
  // A quad added before, by its place in the list, for a drawer that dresses what it added.
  [[nodiscard]] DrawQuad& At(std::size_t index) { return quads_.at(index); }
  [[nodiscard]] std::size_t Size() const { return quads_.size(); }
  void Clear() { quads_.clear(); }

 private:
  std::vector<DrawQuad> quads_;
};

}  // namespace engine
