// Reads a PNG and prints "<width>x<height> <colours>", the number of distinct RGBA colours
// in it (counted up to 256), so a shell test can tell a rendered picture from an empty or
// single-colour one. Exits 1 naming the file when it is not a readable PNG.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_facts FILE.png\n");
    return 2;
  }
  const std::string path = argv[1];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    std::fprintf(stderr, "%s: not a readable PNG: %s\n", path.c_str(), image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "%s: cannot decode: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return 1;
  }
  constexpr std::size_t kEnough = 256;
  std::set<std::uint32_t> colours;
  for (std::size_t at = 0; at + 3 < pixels.size() && colours.size() < kEnough; at += 4) {
    colours.insert(static_cast<std::uint32_t>(pixels[at]) << 24U |
                   static_cast<std::uint32_t>(pixels[at + 1]) << 16U |
                   static_cast<std::uint32_t>(pixels[at + 2]) << 8U | pixels[at + 3]);
  }
  std::printf("%ux%u %zu\n", image.width, image.height, colours.size());
  return 0;
}
