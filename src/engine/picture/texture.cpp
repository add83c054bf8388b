#include "engine/picture/texture.h"

#include <atomic>

namespace engine {

namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): texture ids are unique in the process
std::atomic<std::uint64_t> next_texture_id{1};

std::vector<std::uint8_t> Fit(int width, int height, std::vector<std::uint8_t> rgba) {
  const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  rgba.resize(need, 0);
  return rgba;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : id_(next_texture_id++), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
  pixels_ = Fit(width_, height_, std::move(rgba));
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> white = Make(1, 1, {255, 255, 255, 255});
  return white;
}

std::shared_ptr<Texture> Texture::Wrap(int width, int height, const std::uint8_t* rgba,
                                       std::shared_ptr<const void> owner) {
  auto texture = Make(0, 0, {});
  texture->width_ = width > 0 ? width : 0;
  texture->height_ = height > 0 ? height : 0;
  texture->external_ = rgba;
  texture->owner_ = std::move(owner);
  if (rgba == nullptr) {
    texture->width_ = texture->height_ = 0;
  }
  return texture;
}

void Texture::Replace(int width, int height, std::vector<std::uint8_t> rgba) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_ = Fit(width_, height_, std::move(rgba));
  external_ = nullptr;
  owner_.reset();
  lender_ = nullptr;
  ++revision_;
}

void Texture::BorrowPixels(const std::uint8_t* lent, const void* lender) const {
  if (lent == nullptr || lender == nullptr || lender_ != nullptr || external_ != nullptr ||
      pixels_.empty()) {
    return;
  }
  external_ = lent;
  lender_ = lender;
  std::vector<std::uint8_t>().swap(pixels_);
}

void Texture::ReturnPixels(const void* lender) const {
  if (lender == nullptr || lender_ != lender) {
    return;
  }
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  pixels_.assign(external_, external_ + size);
  external_ = nullptr;
  lender_ = nullptr;
}

}  // namespace engine
