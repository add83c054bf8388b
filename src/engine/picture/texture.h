#pragma once
// A picture the renderer can draw: RGBA8 pixels kept on the CPU (top row first). Backends
// upload it on first use and keep the GPU copy keyed by Id(); changing the pixels bumps
// Revision() so the copy is refreshed. Ids are never reused, so a new picture at the address
// of a freed one can never show the old one's pixels. A backend whose copy is plain memory
// (the software renderer's) may take the pixels over, so the picture is held once.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Part of a texture in its own pixels, origin at the TOP left as images are stored.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;  // 0: the whole texture
  int h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Texture {
 public:
  // `rgba` holds width * height * 4 bytes; a short buffer is padded with transparent pixels.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  static std::shared_ptr<Texture> Make(int width, int height, std::vector<std::uint8_t> rgba) {
    return std::make_shared<Texture>(width, height, std::move(rgba));
  }
  // Pixels owned by someone else (a decoded resource image), kept alive by `owner`: no copy.
  static std::shared_ptr<Texture> Wrap(int width, int height, const std::uint8_t* rgba,
                                       std::shared_ptr<const void> owner);
  // A 1x1 opaque white picture, handy for solid shapes drawn through the textured path.
  static const std::shared_ptr<Texture>& White();

  [[nodiscard]] std::uint64_t Id() const { return id_; }
  [[nodiscard]] std::uint32_t Revision() const { return revision_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] const std::uint8_t* Pixels() const {
    return external_ != nullptr ? external_ : pixels_.data();
  }

  // Moves the pixels into `destination`, Width() * Height() * 4 bytes of a backend's memory that
  // stay put until `lender` calls ReturnPixels, and reads them there from then on. Each page of
  // the picture's own copy goes back to the system as soon as it is copied, so the two copies
  // are never both held whole. Nothing seen changes, so it is allowed on a const picture. False,
  // with nothing done, for a picture not owning its pixels: the backend copies them itself.
  bool MovePixelsTo(std::uint8_t* destination, const void* lender) const;
  // Copies the pixels `lender` holds back into the picture's own memory; call it before they
  // go. Nothing happens when the picture does not read that lender's pixels.
  void ReturnPixels(const void* lender) const;
  [[nodiscard]] bool ReadsLentPixels() const { return lender_ != nullptr; }

  // Replaces the pixels (and maybe the size); backends re-upload on the next draw.
  void Replace(int width, int height, std::vector<std::uint8_t> rgba);
  // Smooth (bilinear) sampling when scaled; pixel art and glyphs may want it off.
  [[nodiscard]] bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) {
    smooth_ = smooth;
    ++revision_;
  }

 private:
  std::uint64_t id_;
  std::uint32_t revision_ = 1;
  int width_ = 0;
  int height_ = 0;
  bool smooth_ = true;
  // Moving and returning change where the same pixels live, never what they are.
  mutable std::vector<std::uint8_t> pixels_;
  mutable const std::uint8_t* external_ = nullptr;
  std::shared_ptr<const void> owner_;
  mutable const void* lender_ = nullptr;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
