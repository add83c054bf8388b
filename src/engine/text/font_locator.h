#pragma once
// Finds the game's Chinese font through fontconfig. Without one the game must stop at start
// with a message naming the package to install, never show blank boxes.

#include <string>

namespace engine {

struct FontLocation {
  std::string path;
  int index = 0;  // face inside a collection (.ttc)
};

// The file of a font that covers lang=zh-cn; false with `error` set (naming the package
// fonts-wqy-microhei) when fontconfig knows none.
bool FindChineseFont(FontLocation& found, std::string& error);

inline constexpr const char* kChineseFontPackage = "fonts-wqy-microhei";

}  // namespace engine
