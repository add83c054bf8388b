#pragma once
// Fonts through SDL_ttf, which measures and rasterizes without any window, so text layout is
// the same in headless tests as on screen. One TTF font is opened per size and style.

#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_locator.h"

namespace engine {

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
  std::vector<std::pair<FontStyle, std::unique_ptr<FontFace>>> faces_;
};

// Finds the Chinese font through fontconfig and opens it; installed (Installation<FontProvider>)
// it is every text's default. Null with `error` naming the package to install when there is
// none: the game stops then.
std::shared_ptr<FontProvider> OpenChineseFont(std::string& error);

}  // namespace engine
