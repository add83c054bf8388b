#pragma once
// Lays rich text out in lines and turns it into glyph quads. Layout units are the font's
// pixels at the authored size (reference-canvas pixels for UI, font pixels for world text);
// AppendTo scales them onto the screen and rasterizes glyphs at the on-screen size so text
// stays sharp. Lines may break at spaces and between any two CJK characters (never before
// closing CJK punctuation); a word longer than the line is cut.

#include <memory>
#include <string>
#include <vector>

#include "engine/picture/sprite.h"
#include "engine/render/draw_list.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };
struct TextAlignment {
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  friend bool operator==(const TextAlignment&, const TextAlignment&) = default;
};

// The pictures <sprite=N> and <sprite name=x> refer to.
struct TextSpriteAsset {
  std::vector<Sprite> sprites;
  [[nodiscard]] const Sprite* Find(int index) const;
  [[nodiscard]] const Sprite* Find(const std::string& name) const;
  // The sprites texts use when they are given none of their own (the game's icon sheet).
  static void SetDefault(std::shared_ptr<const TextSpriteAsset> sprites);
  [[nodiscard]] static const TextSpriteAsset* Default();
};

// The pixel size glyphs are rasterized at for text `on_screen` pixels tall: exact for small
// text, in steps of about 6% above 24 px.
[[nodiscard]] int RasterSize(float on_screen);

struct LaidElement {
  TextElement element;
  const Sprite* sprite = nullptr;  // resolved inline sprite
  float x = 0;                     // pen position from the line's left edge
  float advance = 0;
  int line = 0;
};

struct LaidLine {
  float width = 0;  // without trailing spaces
  float top = 0;    // from the top of the text, downwards
  float ascent = 0;
  float height = 0;
  std::size_t first = 0;  // elements [first, last)
  std::size_t last = 0;
};

struct TextLayoutResult {
  std::vector<LaidElement> elements;
  std::vector<LaidLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // top of the first line to the bottom of the last
};

struct TextLayoutOptions {
  float wrap_width = 0;  // <= 0: no wrapping
  float line_spacing = 1;
  const TextSpriteAsset* sprites = nullptr;
};

TextLayoutResult LayoutText(const std::vector<TextElement>& elements, FontProvider& fonts,
                            const TextLayoutOptions& options);

// Where and how big a text block appears on screen.
struct TextPlacement {
  RectF rect;       // screen pixels; alignment places the lines inside it
  float scale = 1;  // screen pixels per layout unit
  const RectF* clip = nullptr;
  int sorting_hint = 0;
};

// A text with its settings and a cached layout, remade only when something changed (or on
// ForceMeshUpdate). Shared by the UI text component and the world-space text mesh.
class TextBlock {
 public:
  void SetText(std::string text);
  [[nodiscard]] const std::string& GetText() const { return text_; }
  void SetFontSize(float size);
  [[nodiscard]] float GetFontSize() const { return font_size_; }
  void SetColor(Color color);
  [[nodiscard]] Color GetColor() const { return color_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  [[nodiscard]] TextAlignment GetAlignment() const { return alignment_; }
  void SetRichText(bool rich);
  [[nodiscard]] bool GetRichText() const { return rich_; }
  void SetWrapWidth(float width);
  [[nodiscard]] float GetWrapWidth() const { return wrap_width_; }
  void SetLineSpacing(float spacing);
  [[nodiscard]] float GetLineSpacing() const { return line_spacing_; }
  void SetFont(std::shared_ptr<FontProvider> font);
  void SetSpriteAsset(std::shared_ptr<const TextSpriteAsset> sprites);
  [[nodiscard]] const std::shared_ptr<const TextSpriteAsset>& GetSpriteAsset() const { return sprites_; }

  // Lays the text out now (normally done lazily, when measured or drawn).
  void ForceMeshUpdate();
  [[nodiscard]] const TextLayoutResult& Layout();
  // Size of all laid-out characters, in layout units.
  [[nodiscard]] float GetRenderedWidth() { return Layout().width; }
  [[nodiscard]] float GetRenderedHeight() { return Layout().height; }
  // Size the text would take without wrapping.
  [[nodiscard]] float GetPreferredWidth();
  [[nodiscard]] float GetPreferredHeight();

  void AppendTo(DrawList& list, const TextPlacement& placement);

  // The font used: this block's own, else the default; null when there is none.
  [[nodiscard]] FontProvider* Font() const;

 private:
  void MarkDirty() { dirty_ = true; }
  std::string text_;
  float font_size_ = 36;
  Color color_ = Color::White();
  TextAlignment alignment_;
  bool rich_ = true;
  float wrap_width_ = 0;
  float line_spacing_ = 1;
  std::shared_ptr<FontProvider> font_;
  std::shared_ptr<const TextSpriteAsset> sprites_;
  bool dirty_ = true;
  FontProvider* laid_with_ = nullptr;
  TextLayoutResult layout_;
};

}  // namespace engine
