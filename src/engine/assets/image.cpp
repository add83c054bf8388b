#include <atomic>

#include "engine/assets/asset_types.h"
#include "engine/assets/image_decoder.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_next_image_id{1};
}  // namespace

Image::Image(int width, int height, std::vector<std::uint8_t> rgba)
    : id_(g_next_image_id++), width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

ImageDecoder* CurrentImageDecoder() { return Installation<ImageDecoder>::Current(); }

}  // namespace engine
