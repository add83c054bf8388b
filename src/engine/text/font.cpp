/*
 * Caches glyphs per face and provides a font with computed metrics in place of a real typeface.
 * GetGlyph calls the face's Rasterize on a miss, and FixedFontProvider makes one FixedFace per
 * style. IsWideCharacter decides which characters take a full size of width.
 */
#include "engine/text/font.h"

namespace engine {

const Glyph& FontFace::GetGlyph(char32_t code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) {
    return it->second;
  }
  // References to elements of an unordered_map survive rehashing, so a returned glyph stays valid
  // as the cache grows.
  return glyphs_.emplace(code, Rasterize(code)).first->second;
}

namespace {

class FixedFace final : public FontFace {
 public:
  FixedFace(int size, float ratio) : size_(size), ratio_(ratio) {}
  [[nodiscard]] int PixelSize() const override { return size_; }
  [[nodiscard]] float Ascent() const override { return 0.8f * static_cast<float>(size_); }
  [[nodiscard]] float Descent() const override { return 0.2f * static_cast<float>(size_); }
  [[nodiscard]] float LineHeight() const override { return static_cast<float>(size_); }
  [[nodiscard]] float Advance(char32_t code) const override {
    return static_cast<float>(size_) * (IsWideCharacter(code) ? 1.0f : ratio_);
  }
  [[nodiscard]] bool HasGlyph(char32_t /*code*/) const override { return true; }

 protected:
  Glyph Rasterize(char32_t code) override {
    Glyph glyph;
    glyph.advance = Advance(code);
    // Blanks, including the ideographic space, move the pen but get no texture.
    if (code == U' ' || code == U'\t' || code == 0x3000) {
      return glyph;
    }
    // Sizes are cut to whole pixels: at size 36 and ratio 0.5 a narrow glyph is 18 wide and 28
    // high, from 28.8.
    glyph.width = static_cast<int>(glyph.advance);
    glyph.height = static_cast<int>(Ascent());
    glyph.top = Ascent();
    glyph.texture = Texture::Make(
        glyph.width, glyph.height,
        std::vector<std::uint8_t>(static_cast<std::size_t>(glyph.width) * glyph.height * 4, 255));
    return glyph;
  }

 private:
  int size_;
  float ratio_;
};
}  // namespace

FontProvider* Fonts::Default() { return Installation<FontProvider>::Current(); }

// Bold and italic give separate faces with equal metrics. Faces are held by pointer, so they stay
// put when the list grows.
FontFace* FixedFontProvider::Face(const FontStyle& style) {
  for (auto& [key, face] : faces_) {
    if (key == style) {
      return face.get();
    }
  }
  faces_.emplace_back(style, std::make_unique<FixedFace>(style.pixel_size, advance_ratio_));
  return faces_.back().second.get();
}

bool IsWideCharacter(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // extension planes
}

}  // namespace engine
