#pragma once
// Fonts through SDL_ttf, which measures and rasterizes without any window, so text layout is
// the same in headless tests as on screen. The font file is read once; one TTF font per size
// and style is opened from those bytes, and each remembers the advances it has measured.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_locator.h"

namespace engine {

// A font file's bytes, shared by every face opened from it.
struct FontBytes {
  FontBytes() = default;
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  void* mapped = nullptr;           // a read-only mapping of the file, when there is one
  std::vector<std::uint8_t> owned;  // else the bytes read
};

class SdlFontProvider final : public FontProvider {
 public:
  // Null with `error` set when SDL_ttf cannot start or the file cannot be opened.
  static std::shared_ptr<SdlFontProvider> Open(const FontLocation& location, std::string& error);
  ~SdlFontProvider() override;
  SdlFontProvider(const SdlFontProvider&) = delete;
  SdlFontProvider& operator=(const SdlFontProvider&) = delete;

  FontFace* Face(const FontStyle& style) override;

 private:
  SdlFontProvider() = default;
  FontLocation location_;
  std::shared_ptr<const FontBytes> bytes_;
  std::vector<std::pair<FontStyle, std::unique_ptr<FontFace>>> faces_;
};

// Finds the Chinese font through fontconfig and opens it; installed (Installation<FontProvider>)
// it is every text's default. Null with `error` naming the package to install when there is
// none: the game stops then.
std::shared_ptr<FontProvider> OpenChineseFont(std::string& error);

}  // namespace engine
