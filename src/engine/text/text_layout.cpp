#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_state.h"

namespace engine {

const Sprite* TextSpriteAsset::Find(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < sprites.size()
             ? &sprites[static_cast<std::size_t>(index)]
             : nullptr;
}

const Sprite* TextSpriteAsset::Find(const std::string& name) const {
  for (const auto& sprite : sprites) {
    if (sprite.name == name) {
      return &sprite;
    }
  }
  return nullptr;
}

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// CJK punctuation that must not begin a line, and openers that must not end one.
bool NoLineStart(char32_t c) {
  static constexpr char32_t kClosers[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A,
                                          0xFF09, 0x300D, 0x300F, 0x300B, 0x3011, 0x201D, 0x2019, 0x2026,
                                          U',',   U'.',   U'!',   U'?',   U';',   U':',   U')'};
  return std::find(std::begin(kClosers), std::end(kClosers), c) != std::end(kClosers);
}
bool NoLineEnd(char32_t c) {
  static constexpr char32_t kOpeners[] = {0xFF08, 0x300C, 0x300E, 0x300A, 0x3010, 0x201C, 0x2018, U'('};
  return std::find(std::begin(kOpeners), std::end(kOpeners), c) != std::end(kOpeners);
}

bool Wide(const TextElement& e) { return e.IsSprite() || IsWideCharacter(e.code); }

// May a line start at element `i` (breaking between i-1 and i) without a space there?
bool BreakBefore(const std::vector<TextElement>& elements, std::size_t i) {
  if (i == 0) {
    return false;
  }
  const TextElement& prev = elements[i - 1];
  const TextElement& next = elements[i];
  if (IsSpace(prev.code) && !prev.IsSprite()) {
    return true;
  }
  if (!next.IsSprite() && NoLineStart(next.code)) {
    return false;
  }
  if (!prev.IsSprite() && NoLineEnd(prev.code)) {
    return false;
  }
  return Wide(prev) || Wide(next);
}

}  // namespace

int RasterSize(float on_screen) {
  const int exact = std::max(1, static_cast<int>(std::lround(on_screen)));
  if (exact <= 24) {
    return exact;
  }
  // Above small sizes, steps of about 6% (invisible once smoothed): a label whose scale is
  // tweened then reuses a handful of faces instead of opening one per pixel size.
  const double steps = std::round(std::log(static_cast<double>(on_screen) / 24.0) / std::log(1.06));
  return static_cast<int>(std::lround(24.0 * std::pow(1.06, steps)));
}

TextLayoutResult LayoutText(const std::vector<TextElement>& elements, FontProvider& fonts,
                            const TextLayoutOptions& options) {
  TextLayoutResult result;
  result.elements.reserve(elements.size());
  // Advances first: inline sprites are as tall as the line of their size and keep their aspect.
  for (const TextElement& e : elements) {
    LaidElement laid;
    laid.element = e;
    FontFace* face = fonts.Face(e.style);
    if (e.IsSprite()) {
      if (options.sprites != nullptr) {
        laid.sprite = e.sprite_index >= 0 ? options.sprites->Find(e.sprite_index)
                                          : options.sprites->Find(e.sprite_name);
      }
      const float h =
          face != nullptr ? face->Ascent() + face->Descent() : static_cast<float>(e.style.pixel_size);
      const float aspect =
          laid.sprite != nullptr && laid.sprite->PixelHeight() > 0
              ? static_cast<float>(laid.sprite->PixelWidth()) / static_cast<float>(laid.sprite->PixelHeight())
              : 1.0f;
      laid.advance = h * aspect;
    } else if (e.code == U'\n') {
      laid.advance = 0;
    } else {
      laid.advance = face != nullptr ? face->Advance(e.code) : 0;
    }
    result.elements.push_back(std::move(laid));
  }

  const bool wrap = options.wrap_width > 0;
  std::size_t start = 0;
  auto finish_line = [&](std::size_t first, std::size_t last) {
    LaidLine line;
    line.first = first;
    line.last = last;
    float pen = 0;
    float width = 0;
    float ascent = 0;
    float descent = 0;
    float height = 0;
    for (std::size_t k = first; k < last; ++k) {
      LaidElement& laid = result.elements[k];
      laid.x = pen;
      laid.line = static_cast<int>(result.lines.size());
      pen += laid.advance;
      if (laid.element.IsSprite() || !IsSpace(laid.element.code)) {
        width = pen;
      }
      if (FontFace* face = fonts.Face(laid.element.style)) {
        ascent = std::max(ascent, face->Ascent());
        descent = std::max(descent, face->Descent());
        height = std::max(height, face->LineHeight());
      }
    }
    if (first == last) {
      // An empty line (two newlines in a row) is as tall as the text's first size.
      const FontStyle style = first < result.elements.size() ? result.elements[first].element.style
                              : first > 0                    ? result.elements[first - 1].element.style
                                                             : FontStyle{};
      if (FontFace* face = fonts.Face(style)) {
        ascent = face->Ascent();
        descent = face->Descent();
        height = face->LineHeight();
      }
    }
    line.width = width;
    line.ascent = ascent;
    line.height = std::max(height, ascent + descent);
    result.lines.push_back(line);
  };

  std::size_t i = 0;
  float pen = 0;
  while (i < result.elements.size()) {
    const TextElement& e = result.elements[i].element;
    if (!e.IsSprite() && e.code == U'\n') {
      finish_line(start, i);
      start = i + 1;
      pen = 0;
      ++i;
      continue;
    }
    const float advance = result.elements[i].advance;
    const bool space = !e.IsSprite() && IsSpace(e.code);
    if (wrap && !space && i > start && pen + advance > options.wrap_width + 0.01f) {
      // Break at the last opportunity on this line; a single overlong word is cut where it is.
      std::size_t at = i;
      while (at > start && !BreakBefore(elements, at)) {
        --at;
      }
      if (at == start) {
        at = i;
      }
      std::size_t end = at;
      while (end > start && !result.elements[end - 1].element.IsSprite() &&
             IsSpace(result.elements[end - 1].element.code)) {
        --end;
      }
      finish_line(start, end);
      // Spaces at the break belong to neither line.
      while (at < result.elements.size() && !result.elements[at].element.IsSprite() &&
             IsSpace(result.elements[at].element.code)) {
        result.elements[at].line = static_cast<int>(result.lines.size()) - 1;
        result.elements[at].advance = 0;
        ++at;
      }
      start = at;
      pen = 0;
      for (std::size_t k = start; k < i; ++k) {
        pen += result.elements[k].advance;
      }
      continue;
    }
    pen += advance;
    ++i;
  }
  if (start < result.elements.size() || !result.elements.empty()) {
    finish_line(start, result.elements.size());
  }

  float top = 0;
  for (std::size_t n = 0; n < result.lines.size(); ++n) {
    LaidLine& line = result.lines[n];
    line.top = top;
    result.width = std::max(result.width, line.width);
    top += n + 1 < result.lines.size() ? line.height * options.line_spacing : line.height;
  }
  result.height = top;
  return result;
}

void TextBlock::SetText(std::string text) {
  if (text != text_) {
    text_ = std::move(text);
    MarkDirty();
  }
}
void TextBlock::SetFontSize(float size) {
  if (size != font_size_) {
    font_size_ = std::max(1.0f, size);
    MarkDirty();
  }
}
void TextBlock::SetColor(Color color) { color_ = color; }
void TextBlock::SetRichText(bool rich) {
  if (rich != rich_) {
    rich_ = rich;
    MarkDirty();
  }
}
void TextBlock::SetWrapWidth(float width) {
  if (width != wrap_width_) {
    wrap_width_ = width;
    MarkDirty();
  }
}
void TextBlock::SetLineSpacing(float spacing) {
  line_spacing_ = spacing;
  MarkDirty();
}
void TextBlock::SetFont(std::shared_ptr<FontProvider> font) {
  font_ = std::move(font);
  MarkDirty();
}
void TextBlock::SetSpriteAsset(std::shared_ptr<const TextSpriteAsset> sprites) {
  sprites_ = std::move(sprites);
  MarkDirty();
}

FontProvider* TextBlock::Font() const { return font_ ? font_.get() : Fonts::Default(); }

namespace {
// The current run's: sprite sheets are resources of a game, not of the process.
struct DefaultSpriteAsset {
  std::shared_ptr<const TextSpriteAsset> sprites;
};
std::shared_ptr<const TextSpriteAsset>& DefaultSprites() {
  return RunState::Local<DefaultSpriteAsset>().sprites;
}
}  // namespace

void TextSpriteAsset::SetDefault(std::shared_ptr<const TextSpriteAsset> sprites) {
  DefaultSprites() = std::move(sprites);
}
const TextSpriteAsset* TextSpriteAsset::Default() { return DefaultSprites().get(); }

void TextBlock::ForceMeshUpdate() {
  FontProvider* fonts = Font();
  laid_with_ = fonts;
  dirty_ = false;
  if (fonts == nullptr) {
    layout_ = {};
    return;
  }
  // Colours are applied when drawing, so a fading label is never laid out again.
  const auto elements = ParseRichText(text_, rich_, font_size_, Color::White());
  TextLayoutOptions options;
  options.wrap_width = wrap_width_;
  options.line_spacing = line_spacing_;
  options.sprites = sprites_ ? sprites_.get() : TextSpriteAsset::Default();
  layout_ = LayoutText(elements, *fonts, options);
}

const TextLayoutResult& TextBlock::Layout() {
  if (dirty_ || laid_with_ != Font()) {
    ForceMeshUpdate();
  }
  return layout_;
}

float TextBlock::GetPreferredWidth() {
  FontProvider* fonts = Font();
  if (fonts == nullptr) {
    return 0;
  }
  if (wrap_width_ <= 0) {
    return Layout().width;
  }
  TextLayoutOptions options;
  options.line_spacing = line_spacing_;
  options.sprites = sprites_ ? sprites_.get() : TextSpriteAsset::Default();
  return LayoutText(ParseRichText(text_, rich_, font_size_, Color::White()), *fonts, options).width;
}

float TextBlock::GetPreferredHeight() { return Layout().height; }

void TextBlock::AppendTo(DrawList& list, const TextPlacement& placement) {
  const TextLayoutResult& layout = Layout();
  FontProvider* fonts = Font();
  if (fonts == nullptr || layout.elements.empty()) {
    return;
  }
  const float scale = placement.scale;
  const RectF& rect = placement.rect;
  // The block's top edge on screen (y up), from the vertical alignment.
  float top = rect.yMax();
  if (alignment_.vertical == VerticalAlignment::Middle) {
    top = rect.y + rect.h * 0.5f + layout.height * scale * 0.5f;
  } else if (alignment_.vertical == VerticalAlignment::Bottom) {
    top = rect.y + layout.height * scale;
  }
  for (const LaidLine& line : layout.lines) {
    float left = rect.x;
    if (alignment_.horizontal == HorizontalAlignment::Center) {
      left = rect.x + (rect.w - line.width * scale) * 0.5f;
    } else if (alignment_.horizontal == HorizontalAlignment::Right) {
      left = rect.xMax() - line.width * scale;
    }
    const float baseline = top - (line.top + line.ascent) * scale;
    for (std::size_t k = line.first; k < line.last; ++k) {
      const LaidElement& laid = layout.elements[k];
      const TextElement& e = laid.element;
      const Color color =
          e.color_from_tag ? Color{e.color.r, e.color.g, e.color.b, e.color.a * color_.a} : color_;
      if (color.a <= 0) {
        continue;
      }
      const float pen = left + laid.x * scale;
      if (e.IsSprite()) {
        if (laid.sprite == nullptr || !laid.sprite->texture) {
          continue;
        }
        FontFace* face = fonts->Face(e.style);
        const float descent = face != nullptr ? face->Descent() : 0;
        const float h = laid.advance * static_cast<float>(laid.sprite->PixelHeight()) /
                        static_cast<float>(std::max(1, laid.sprite->PixelWidth()));
        DrawQuad quad;
        quad.texture = laid.sprite->texture;
        quad.source = laid.sprite->rect;
        quad.size = {laid.advance * scale, h * scale};
        quad.center = {pen + quad.size.x * 0.5f, baseline - descent * scale + quad.size.y * 0.5f};
        // Sprites keep their own colours; only the alpha follows the text.
        quad.tint = {1, 1, 1, color.a};
        if (placement.clip != nullptr) {
          quad.clip = *placement.clip;
        }
        list.Add(std::move(quad));
        continue;
      }
      if (IsSpace(e.code) || e.code == U'\n') {
        continue;
      }
      // Rasterize at the size the player sees, so scaled canvases still get crisp glyphs.
      FontStyle screen_style = e.style;
      screen_style.pixel_size = RasterSize(static_cast<float>(e.style.pixel_size) * scale);
      FontFace* face = fonts->Face(screen_style);
      if (face == nullptr) {
        continue;
      }
      const float fix =
          static_cast<float>(e.style.pixel_size) * scale / static_cast<float>(screen_style.pixel_size);
      const Glyph& glyph = face->GetGlyph(e.code);
      if (!glyph.texture) {
        continue;
      }
      // Within half a pixel of its bitmap, a glyph is drawn at the bitmap's own size, its top
      // left corner where the requested size puts it: stretching it that little only drops or
      // doubles a row of its pixels (and sends the software renderer down its slow scaled
      // path). Further off, it is scaled, so the text keeps the size asked for.
      DrawQuad quad;
      quad.texture = glyph.texture;
      const auto own_or_scaled = [fix](int pixels) {
        const float scaled = static_cast<float>(pixels) * fix;
        return std::fabs(scaled - static_cast<float>(pixels)) <= 0.5f ? static_cast<float>(pixels) : scaled;
      };
      quad.size = {own_or_scaled(glyph.width), own_or_scaled(glyph.height)};
      quad.center = {pen + glyph.left * fix + quad.size.x * 0.5f,
                     baseline + glyph.top * fix - quad.size.y * 0.5f};
      quad.tint = color;
      if (placement.clip != nullptr) {
        quad.clip = *placement.clip;
      }
      list.Add(std::move(quad));
    }
  }
}

}  // namespace engine
