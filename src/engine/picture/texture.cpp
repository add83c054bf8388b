#include "engine/picture/texture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): texture ids are unique in the process
std::atomic<std::uint64_t> next_texture_id{1};

std::vector<std::uint8_t> Fit(int width, int height, std::vector<std::uint8_t> rgba) {
  const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  rgba.resize(need, 0);
  return rgba;
}

// Copies `size` bytes, handing each whole page of `source` back to the system once it is copied
// (its bytes read as zero after): `source` is freed right after, and a picture moved into the
// renderer's memory would otherwise be held twice for a moment, and leave a hole in the heap
// that the renderer's slightly larger blocks never fill.
void CopyReleasing(std::uint8_t* source, std::uint8_t* destination, std::size_t size) {
#if defined(__linux__)
  constexpr std::size_t kStep = std::size_t{64} * 1024;
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (page_size > 0) {
    const auto page = static_cast<std::size_t>(page_size);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(source) % page;
    std::size_t released = misalignment == 0 ? 0 : page - misalignment;  // the first whole page
    for (std::size_t done = 0; done < size;) {
      const std::size_t step = std::min(kStep, size - done);
      std::memcpy(destination + done, source + done, step);
      done += step;
      const std::size_t copied = done - (misalignment + done) % page;  // end of the whole pages copied
      if (copied > released) {
        ::madvise(source + released, copied - released, MADV_DONTNEED);
        released = copied;
      }
    }
    return;
  }
#endif
  std::memcpy(destination, source, size);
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
  // Without pixels the size must be 0, or readers would index a null pointer.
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

bool Texture::MovePixelsTo(std::uint8_t* destination, const void* lender) const {
  const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (destination == nullptr || lender == nullptr || lender_ != nullptr || external_ != nullptr ||
      size == 0 || pixels_.size() != size) {
    return false;
  }
  CopyReleasing(pixels_.data(), destination, size);
  std::vector<std::uint8_t>().swap(pixels_);
  external_ = destination;
  lender_ = lender;
  return true;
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
