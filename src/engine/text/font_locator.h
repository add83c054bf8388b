#pragma once
// Finds the game's Chinese font. The built resources carry their own copy of it
// (kBundledChineseFont, copied from the Debian package at build time), so a machine without
// fontconfig, a phone, still shows text; fontconfig is asked only when that copy is missing.
// Without either the game must stop at start with a message naming what it looked for, never
// show blank boxes.

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct FontLocation {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
};

inline constexpr const char* kChineseFontPackage = "fonts-wqy-microhei";
// The resources' copy of the font, relative to the asset root.
inline constexpr const char* kBundledChineseFont = "Font/wqy-microhei.ttc";

// The file of a font that covers lang=zh-cn as fontconfig knows it; false with `error` set
// (naming the package fonts-wqy-microhei) when fontconfig knows none.
bool FindSystemChineseFont(FontLocation& found, std::string& error);

using SystemFontLookup = std::function<bool(FontLocation& found, std::string& error)>;

// `bundled` when it is a readable font file (face 0), else whatever `system` finds; false with
// `error` naming the bundled file, why it was not used, and what the system lookup said.
bool FindChineseFont(const std::filesystem::path& bundled, const SystemFontLookup& system,
                     FontLocation& found, std::string& error);

// The game's search: <asset_root>/kBundledChineseFont, then fontconfig.
bool FindChineseFont(const std::filesystem::path& asset_root, FontLocation& found, std::string& error);

}  // namespace engine
