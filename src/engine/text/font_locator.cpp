#include "engine/text/font_locator.h"

#if defined(__EMSCRIPTEN__)
#include <filesystem>
#include <system_error>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)
// A browser page has no fontconfig and no system fonts: the page preloads the font, cut down
// to the characters the game's texts use, at this path (cmake/web/WebProgram.cmake).
bool FindChineseFont(FontLocation& found, std::string& error) {
  constexpr const char* kPreloadedFont = "/fonts/wqy-microhei.ttf";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(kPreloadedFont, ec)) {
    error = std::string("no font for Chinese text: the page did not preload ") + kPreloadedFont;
    return false;
  }
  found.path = kPreloadedFont;
  found.index = 0;
  return true;
}
#else

bool FindChineseFont(FontLocation& found, std::string& error) {
  const std::string missing =
      std::string("no font for Chinese text (fontconfig lang=zh-cn); install the package ") +
      kChineseFontPackage;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    error = "fontconfig could not start; " + missing;
    return false;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  bool ok = false;
  if (match != nullptr) {
    // fontconfig always answers with its best font; only accept one that really covers Chinese.
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      found.path = reinterpret_cast<const char*>(file);
      found.index = index;
      ok = true;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!ok) {
    error = missing;
  }
  return ok;
}
#endif

}  // namespace engine
