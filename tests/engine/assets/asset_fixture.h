#pragma once
// A throw-away asset root: tests write the files they need and point the current world's run
// at it (make the World first); the folders go back to the defaults with the world.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/paths.h"

namespace test_assets {

class TempAssetRoot {
 public:
  TempAssetRoot() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("torchfall-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Paths::SetAssetRoot(root_);
    engine::Paths::UseFreshTemporaryPersistentPath();
  }
  ~TempAssetRoot() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssetRoot(const TempAssetRoot&) = delete;
  TempAssetRoot& operator=(const TempAssetRoot&) = delete;

  [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

  void Write(const std::string& relative, std::string_view text) const {
    Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

// A mono 16-bit PCM WAV of `seconds` of silence.
inline std::vector<std::uint8_t> SilentWav(float seconds, std::uint32_t rate = 8000) {
  const auto samples = static_cast<std::uint32_t>(std::lround(seconds * static_cast<float>(rate)));
  const std::uint32_t data_bytes = samples * 2;
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  // Byte by byte: a ranged insert here trips GCC 12's -Wstringop-overflow at -O2.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(t[i]));
    }
  };
  tag("RIFF");
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data_bytes);
  out.resize(out.size() + data_bytes, 0);
  return out;
}

// A plain square SVG of the given size and colour.
inline std::string SquareSvg(int width, int height, std::string_view fill = "#ff0000") {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
         R"(" viewBox="0 0 )" + w + " " + h + R"("><rect width=")" + w + R"(" height=")" + h + R"(" fill=")" +
         std::string(fill) + R"("/></svg>)";
}

}  // namespace test_assets
