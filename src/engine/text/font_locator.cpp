#include "engine/text/font_locator.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// Empty when `file` can serve as the font, else why not. Only the first four bytes are read:
// the tag every TrueType, OpenType and collection file starts with, so a truncated download or
// a stray text file in its place is refused here instead of failing deep inside the renderer.
std::string BundledFontProblem(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    return "missing";
  }
  if (!std::filesystem::is_regular_file(status)) {
    return "not a regular file";
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return "cannot be read";
  }
  std::array<char, 4> tag{};
  if (!in.read(tag.data(), tag.size())) {
    return "too short to be a font";
  }
  constexpr std::array<const char*, 4> kTags = {"ttcf", "OTTO", "true", "\x00\x01\x00\x00"};
  for (const char* known : kTags) {
    if (std::memcmp(tag.data(), known, tag.size()) == 0) {
      return {};
    }
  }
  return "not a TrueType or OpenType file";
}

}  // namespace

bool FindChineseFont(const std::filesystem::path& bundled, const SystemFontLookup& system,
                     FontLocation& found, std::string& error) {
  const std::string problem = BundledFontProblem(bundled);
  if (problem.empty()) {
    found.path = bundled.string();
    found.index = 0;
    return true;
  }
  std::string system_error = "no system font lookup";
  if (system) {
    system_error.clear();
    if (system(found, system_error)) {
      return true;
    }
  }
  error = "no font for Chinese text: the bundled font " + bundled.string() + " is " + problem +
          ", and the fallback failed: " + system_error;
  return false;
}

#if defined(__EMSCRIPTEN__)
// A browser page has no fontconfig and no system fonts: the page preloads the font, cut down
// to the characters the game's texts use, at this path (cmake/web/WebProgram.cmake).
bool FindChineseFont(const std::filesystem::path& /*asset_root*/, FontLocation& found, std::string& error) {
  return FindChineseFont("/fonts/wqy-microhei.ttf", SystemFontLookup{}, found, error);
}

bool FindSystemChineseFont(FontLocation& /*found*/, std::string& error) {
  error = "a browser page has no system fonts";
  return false;
}
#else

bool FindChineseFont(const std::filesystem::path& asset_root, FontLocation& found, std::string& error) {
  return FindChineseFont(asset_root / kBundledChineseFont, FindSystemChineseFont, found, error);
}

bool FindSystemChineseFont(FontLocation& found, std::string& error) {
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
