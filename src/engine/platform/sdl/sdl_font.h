#pragma once
// Fonts through SDL_ttf, which measures and rasterizes without any window, so text layout is
// the same in headless tests as on screen. The font file is opened once; one TTF font per style
// reads from it, every size of that style sets its size on it in turn, and each size
// remembers the advances it has measured and the glyphs it has drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_locator.h"

namespace engine {

// A font file, shared by every face opened from it. Where the system allows it the file stays
// open and faces read the parts they need with pread: FreeType copies what it keeps (the
// glyph locations, the character map), so the rest of a 5 MB file is never resident in the
// process, as a mapping of it would be once glyphs scattered over it are loaded. Elsewhere the
// bytes are read whole. An open file also stays readable when it is deleted or replaced.
struct FontBytes {
  FontBytes() = default;
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;
  int fd = -1;                      // the open file, when reading by position is available
  std::int64_t size = 0;            // its size in bytes
  std::vector<std::uint8_t> owned;  // else the bytes read
};

// One SDL_ttf font of a style, shared by the faces of every size of it (sdl_font.cpp).
struct SharedTtfFont;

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
  // By bold and italic; declared before the faces, which use them, so they close after.
  std::vector<std::pair<int, std::unique_ptr<SharedTtfFont>>> fonts_;
  std::vector<std::pair<FontStyle, std::unique_ptr<FontFace>>> faces_;
};

// Finds the Chinese font (the resources' copy under Paths::AssetRoot(), else fontconfig) and
// opens it; installed (Installation<FontProvider>) it is every text's default. Null with
// `error` naming what was looked for when there is none: the game stops then.
std::shared_ptr<FontProvider> OpenChineseFont(std::string& error);

}  // namespace engine
