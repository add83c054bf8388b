#pragma once
// Fonts as the text layout sees them: a face is one typeface at one pixel size and style that
// measures characters and rasterizes them. Glyph pictures are made once per face and kept.
// The SDL backend supplies faces through SDL_ttf (which needs no window); tests may supply
// their own provider with fixed metrics.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/installation.h"
#include "engine/picture/texture.h"

namespace engine {

struct Glyph {
  TexturePtr texture;  // null for blanks (space) and characters the face lacks
  int width = 0;       // bitmap size in pixels
  int height = 0;
  float left = 0;     // from the pen position to the bitmap's left edge
  float top = 0;      // from the baseline up to the bitmap's top edge
  float advance = 0;  // pen movement
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  [[nodiscard]] virtual int PixelSize() const = 0;
  [[nodiscard]] virtual float Ascent() const = 0;   // above the baseline, positive
  [[nodiscard]] virtual float Descent() const = 0;  // below the baseline, positive
  [[nodiscard]] virtual float LineHeight() const = 0;
  [[nodiscard]] virtual float Advance(char32_t code) const = 0;
  [[nodiscard]] virtual bool HasGlyph(char32_t code) const = 0;

  // The character's picture, made on first request and cached with the face.
  const Glyph& GetGlyph(char32_t code);
  [[nodiscard]] std::size_t CachedGlyphCount() const { return glyphs_.size(); }

 protected:
  // White pixels whose alpha is the coverage, so a tint colours them.
  virtual Glyph Rasterize(char32_t code) = 0;

 private:
  std::unordered_map<char32_t, Glyph> glyphs_;
};

struct FontStyle {
  int pixel_size = 36;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

class FontProvider {
 public:
  virtual ~FontProvider() = default;
  // A face for this size and style (kept by the provider; the same pointer each time). Null
  // only when the font cannot be opened at all.
  virtual FontFace* Face(const FontStyle& style) = 0;
};

// The font every text uses unless it is given its own: the installed FontProvider (the
// program holds an Installation<FontProvider> for the run, a test for its own length).
namespace Fonts {
[[nodiscard]] FontProvider* Default();
}  // namespace Fonts

// A provider with fixed metrics and blank square glyphs: layout tests and headless runs.
// Every character is `advance_ratio` x size wide (CJK ideographs a full size), ascent 0.8 x
// size, descent 0.2 x size.
class FixedFontProvider final : public FontProvider {
 public:
  explicit FixedFontProvider(float advance_ratio = 0.5f) : advance_ratio_(advance_ratio) {}
  FontFace* Face(const FontStyle& style) override;

 private:
  float advance_ratio_;
  std::vector<std::pair<FontStyle, std::unique_ptr<FontFace>>> faces_;
};

// True for the characters between which a line may break without a space (CJK ideographs,
// kana, hangul, full-width forms and CJK punctuation).
[[nodiscard]] bool IsWideCharacter(char32_t code);

}  // namespace engine
