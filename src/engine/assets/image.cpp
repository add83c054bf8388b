#include <atomic>

#include "engine/assets/asset_types.h"
#include "engine/assets/image_decoder.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_next_image_id{1};

std::shared_ptr<ImageDecoder>& InstalledDecoder() {
  static std::shared_ptr<ImageDecoder> decoder;
  return decoder;
}
}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : id_(g_next_image_id++), width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void InstallImageDecoder(std::shared_ptr<ImageDecoder> decoder) { InstalledDecoder() = std::move(decoder); }
ImageDecoder* CurrentImageDecoder() { return InstalledDecoder().get(); }

}  // namespace engine
