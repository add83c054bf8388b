#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::DrawColor(float alpha) const {
  Color c = color * state_tint_;
  c.a *= alpha;
  return c;
}

bool Graphic::HitsScreenPoint(Vector2 screen) const {
  const RectTransform* rect = rectTransform();
  const Canvas* canvas = Canvas::Of(gameObject());
  if (rect == nullptr || canvas == nullptr) {
    return false;
  }
  return rect->ContainsWorldPoint(canvas->ScreenToWorld(screen));
}

RectF Graphic::ScreenRect(const Canvas& canvas) const {
  const RectTransform* rect = rectTransform();
  if (rect == nullptr) {
    return {};
  }
  const auto corners = rect->GetWorldCorners();
  Vector2 lo = canvas.WorldToScreen(corners[0]);
  Vector2 hi = lo;
  for (const Vector3& corner : corners) {
    const Vector2 s = canvas.WorldToScreen(corner);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return RectF::FromMinMax(lo, hi);
}

// --- Image -------------------------------------------------------------------------------

void Image::SetNativeSize() {
  RectTransform* rect = rectTransform();
  if (rect == nullptr || !sprite) {
    return;
  }
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite->PixelWidth()));
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite->PixelHeight()));
}

float Image::GetPreferredSize(int axis) const {
  if (!sprite) {
    return 0;
  }
  return static_cast<float>(axis == 0 ? sprite->PixelWidth() : sprite->PixelHeight());
}

void Image::Draw(DrawList& list, const UiDrawContext& context) const {
  if (context.canvas == nullptr) {
    return;
  }
  const Color tint = DrawColor(context.alpha);
  if (tint.a <= 0) {
    return;
  }
  const RectF area = ScreenRect(*context.canvas);
  Vector2 min{area.x, area.y};
  Vector2 max{area.xMax(), area.yMax()};
  PixelRect source;
  if (sprite && sprite->texture) {
    source = sprite->rect;
    if (source.w <= 0 || source.h <= 0) {
      source = {0, 0, sprite->texture->Width(), sprite->texture->Height()};
    }
  }
  if (preserveAspect && sprite && source.w > 0 && source.h > 0 && area.w > 0 && area.h > 0) {
    const float aspect = static_cast<float>(source.w) / static_cast<float>(source.h);
    if (area.w / area.h > aspect) {
      const float w = area.h * aspect;
      min.x += (area.w - w) * 0.5f;
      max.x = min.x + w;
    } else {
      const float h = area.w / aspect;
      min.y += (area.h - h) * 0.5f;
      max.y = min.y + h;
    }
  }
  if (type == Type::Filled) {
    if (fill_amount_ <= 0) {
      return;
    }
    const bool from_end = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = (max.x - min.x) * fill_amount_;
      const int src_w = static_cast<int>(std::lround(static_cast<float>(source.w) * fill_amount_));
      if (from_end) {
        min.x = max.x - w;
        source.x += source.w - src_w;
      } else {
        max.x = min.x + w;
      }
      source.w = src_w;
    } else {
      const float h = (max.y - min.y) * fill_amount_;
      const int src_h = static_cast<int>(std::lround(static_cast<float>(source.h) * fill_amount_));
      // Texture rows run from the top, the screen from the bottom.
      if (from_end) {
        min.y = max.y - h;
      } else {
        max.y = min.y + h;
        source.y += source.h - src_h;
      }
      source.h = src_h;
    }
  }
  if (sprite && sprite->texture) {
    if (source.w <= 0 || source.h <= 0) {
      return;
    }
    list.AddImage(sprite->texture, source, min, max, tint, context.clip);
  } else {
    list.AddRect(min, max, tint, context.clip);
  }
}

// --- Text --------------------------------------------------------------------------------

namespace {

// Next code point of UTF-8 text; malformed bytes count as one character each.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  const auto byte = static_cast<unsigned char>(s[i]);
  int length = byte < 0x80           ? 1
               : (byte >> 5) == 0x6  ? 2
               : (byte >> 4) == 0xE  ? 3
               : (byte >> 3) == 0x1E ? 4
                                     : 1;
  if (i + static_cast<std::size_t>(length) > s.size()) {
    length = 1;
  }
  char32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    code = (code << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
  }
  i += static_cast<std::size_t>(length);
  return code;
}

Vector2 FixedMeasure(const std::string& text, int font_size, float wrap_width) {
  const float size = static_cast<float>(font_size);
  float widest = 0;
  float line = 0;
  int lines = text.empty() ? 0 : 1;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = NextCodePoint(text, i);
    if (code == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    const float advance = code >= 0x2E80 ? size : size * 0.5f;
    if (wrap_width > 0 && line > 0 && line + advance > wrap_width + 1e-3f) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += advance;
  }
  widest = std::max(widest, line);
  return {widest, static_cast<float>(lines) * size};
}

TextEngine& Engine() {
  static TextEngine engine{FixedMeasure, nullptr};
  return engine;
}

}  // namespace

void SetUiTextEngine(TextEngine engine) {
  if (!engine.measure) {
    engine.measure = FixedMeasure;
  }
  Engine() = std::move(engine);
}

const TextEngine& GetUiTextEngine() { return Engine(); }

Vector2 Text::GetRenderedSize() const {
  const RectTransform* rect = rectTransform();
  const float width = wrap && rect != nullptr ? rect->GetSize().x : 0;
  return Engine().measure(text, fontSize, width);
}

float Text::GetPreferredSize(int axis) const {
  if (axis == 0) {
    return Engine().measure(text, fontSize, 0).x;
  }
  return GetRenderedSize().y;
}

void Text::Draw(DrawList& list, const UiDrawContext& context) const {
  if (context.canvas == nullptr || !Engine().draw || text.empty()) {
    return;
  }
  const Color tint = DrawColor(context.alpha);
  if (tint.a <= 0) {
    return;
  }
  const RectF area = ScreenRect(*context.canvas);
  const RectTransform* rect = rectTransform();
  // Pixels per canvas unit where the label is, so world canvases scale their text too.
  const float scale = rect != nullptr && rect->GetSize().x > 0 ? area.w / rect->GetSize().x : 1.0f;
  Engine().draw(list, text, fontSize, tint, area, scale, alignment, wrap, context.clip);
}

}  // namespace engine
