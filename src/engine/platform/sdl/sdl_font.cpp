#include "engine/platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {

class SdlFace final : public FontFace {
 public:
  SdlFace(TTF_Font* font, int size) : font_(font), size_(size) {
    ascent_ = static_cast<float>(TTF_FontAscent(font));
    descent_ = static_cast<float>(-TTF_FontDescent(font));
    line_height_ = static_cast<float>(TTF_FontLineSkip(font));
  }
  ~SdlFace() override { TTF_CloseFont(font_); }
  SdlFace(const SdlFace&) = delete;
  SdlFace& operator=(const SdlFace&) = delete;

  [[nodiscard]] int PixelSize() const override { return size_; }
  [[nodiscard]] float Ascent() const override { return ascent_; }
  [[nodiscard]] float Descent() const override { return descent_; }
  [[nodiscard]] float LineHeight() const override { return line_height_; }
  [[nodiscard]] float Advance(char32_t code) const override {
    int min_x = 0;
    int max_x = 0;
    int min_y = 0;
    int max_y = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(code), &min_x, &max_x, &min_y, &max_y, &advance) != 0) {
      return 0;
    }
    return static_cast<float>(advance);
  }
  [[nodiscard]] bool HasGlyph(char32_t code) const override {
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(code)) != 0;
  }

 protected:
  Glyph Rasterize(char32_t code) override {
    Glyph glyph;
    glyph.advance = Advance(code);
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(code), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
      return glyph;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
      return glyph;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool any = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
      const auto* row =
          static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
      for (int x = 0; x < w * 4; x += 4) {
        // Coverage only: white pixels so the text colour tints them exactly.
        out[x] = 255;
        out[x + 1] = 255;
        out[x + 2] = 255;
        out[x + 3] = row[x + 3];
        any = any || row[x + 3] != 0;
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!any) {
      return glyph;  // blanks draw nothing
    }
    // The glyph surface spans the font's full height, its top at the ascent line.
    glyph.width = w;
    glyph.height = h;
    glyph.left = 0;
    glyph.top = ascent_;
    glyph.texture = Texture::Make(w, h, std::move(pixels));
    return glyph;
  }

 private:
  TTF_Font* font_;
  int size_;
  float ascent_ = 0;
  float descent_ = 0;
  float line_height_ = 0;
};

}  // namespace

std::shared_ptr<SdlFontProvider> SdlFontProvider::Open(const FontLocation& location, std::string& error) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  // Open once now, so a broken file is reported at start rather than as blank text later.
  TTF_Font* probe = TTF_OpenFontIndex(location.path.c_str(), 36, location.index);
  if (probe == nullptr) {
    error = "cannot open font " + location.path + ": " + TTF_GetError();
    return nullptr;
  }
  TTF_CloseFont(probe);
  auto provider = std::shared_ptr<SdlFontProvider>(new SdlFontProvider());
  provider->location_ = location;
  return provider;
}

SdlFontProvider::~SdlFontProvider() { faces_.clear(); }

FontFace* SdlFontProvider::Face(const FontStyle& style) {
  for (auto& [key, face] : faces_) {
    if (key == style) {
      return face.get();
    }
  }
  const int size = std::clamp(style.pixel_size, 1, 1000);
  TTF_Font* font = TTF_OpenFontIndex(location_.path.c_str(), size, location_.index);
  if (font == nullptr) {
    return nullptr;
  }
  TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  faces_.emplace_back(style, std::make_unique<SdlFace>(font, size));
  return faces_.back().second.get();
}

std::shared_ptr<FontProvider> OpenChineseFont(std::string& error) {
  FontLocation location;
  if (!FindChineseFont(location, error)) {
    return nullptr;
  }
  return SdlFontProvider::Open(location, error);
}

}  // namespace engine
