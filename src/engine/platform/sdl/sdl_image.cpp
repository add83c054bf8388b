/*
 * Turns encoded picture bytes into textures through SDL_image and looks up SDL's per-user data
 * folder. A decode passes from a memory stream to a surface, then to one fixed pixel format, then
 * to a packed vector handed to the texture. Both factories return objects that do their SDL work
 * only when called.
 */
#include "engine/platform/sdl/sdl_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/image_decoder.h"
#include "engine/assets/paths.h"

namespace engine::sdl {

namespace {

class SdlImageDecoder final : public ImageDecoder {
 public:
  std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string_view format, int width,
                                  int height, std::string& error) override {
    // The stream reads the caller's bytes in place; empty input gives null here and ends as an
    // error.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_Surface* loaded = nullptr;
    if (format == "svg") {
      loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    } else {
      loaded = IMG_LoadPNG_RW(rw);
    }
    // Neither loader closes the stream, so this one call serves both branches, failed loads
    // included.
    SDL_RWclose(rw);
    if (loaded == nullptr) {
      error = IMG_GetError();
      return nullptr;
    }
    // RGBA32 means bytes in r, g, b, a order on either endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
      error = SDL_GetError();
      return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) *
                                     4);
    SDL_LockSurface(rgba);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(rgba->w) * 4;
    // Row by row, because pitch may exceed the row's bytes: at width 100, row 2 lands at byte 800
    // whatever the pitch.
    for (int y = 0; y < rgba->h; ++y) {
      std::copy_n(source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row_bytes,
                  pixels.data() + static_cast<std::size_t>(y) * row_bytes);
    }
    SDL_UnlockSurface(rgba);
    auto image = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return image;
  }
};

}  // namespace

std::shared_ptr<ImageDecoder> MakeImageDecoder() { return std::make_shared<SdlImageDecoder>(); }

std::shared_ptr<Paths::PrefFolder> MakePrefFolder() {
  auto folder = std::make_shared<Paths::PrefFolder>();
  folder->find = []() -> std::optional<std::filesystem::path> {
    char* pref = SDL_GetPrefPath("", "torchfall");
    if (pref == nullptr) {
      return std::nullopt;
    }
    // The path copies the string, so SDL's buffer can be freed before returning.
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
  };
  return folder;
}

}  // namespace engine::sdl
