/*
 * Asks fontconfig for a sans-serif Chinese font, then checks the language set of the answer before
 * handing back its file path and face index. `found` is written only on success and `error` only
 * on failure.
 */
#include "engine/text/font_locator.h"

#include <fontconfig/fontconfig.h>

namespace engine {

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
  // Both substitutions must run before FcFontMatch, which expects a pattern already completed with
  // the configuration's rules and defaults.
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
    // A font that covers only zh-tw counts as a different territory, not FcLangEqual, and is
    // refused.
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The string belongs to `match`, so it is copied before FcPatternDestroy releases it.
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

}  // namespace engine
