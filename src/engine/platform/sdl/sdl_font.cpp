#include "engine/platform/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "engine/assets/paths.h"
#include "engine/core/log.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define TORCHFALL_FONT_PREAD 1
#endif

namespace engine {

FontBytes::~FontBytes() {
#if defined(TORCHFALL_FONT_PREAD)
  if (fd >= 0) {
    ::close(fd);
  }
#endif
}

// Every open SDL_ttf font keeps its own copy of the file's glyph locations and character map
// (some 270 KB for the Chinese font) and its own shaper, and the title alone shows text in
// eight sizes: so one font per style serves every size. A face sets its size on it before it
// measures or draws; SDL_ttf's small glyph cache empties at each change, while the faces keep
// their advances and glyphs, so sizes change only when something new is measured or drawn.
struct SharedTtfFont {
  SharedTtfFont(TTF_Font* opened, int opened_size) : font(opened), size(opened_size) {}
  ~SharedTtfFont() { TTF_CloseFont(font); }
  SharedTtfFont(const SharedTtfFont&) = delete;
  SharedTtfFont& operator=(const SharedTtfFont&) = delete;

  // False when SDL_ttf cannot take the size.
  bool Use(int wanted) {
    if (size != wanted) {
      if (TTF_SetFontSize(font, wanted) != 0) {
        return false;
      }
      size = wanted;
    }
    return true;
  }

  TTF_Font* font;
  int size;  // the size it is set to now
};

namespace {

class SdlFace final : public FontFace {
 public:
  // `shared` is already set to `size`.
  SdlFace(SharedTtfFont& shared, int size)
      : shared_(&shared),
        size_(size),
        ascent_(static_cast<float>(TTF_FontAscent(shared.font))),
        descent_(static_cast<float>(-TTF_FontDescent(shared.font))),
        line_height_(static_cast<float>(TTF_FontLineSkip(shared.font))) {
    ascii_advances_.fill(-1);
  }
  ~SdlFace() override = default;
  SdlFace(const SdlFace&) = delete;
  SdlFace& operator=(const SdlFace&) = delete;

  [[nodiscard]] int PixelSize() const override { return size_; }
  [[nodiscard]] float Ascent() const override { return ascent_; }
  [[nodiscard]] float Descent() const override { return descent_; }
  [[nodiscard]] float LineHeight() const override { return line_height_; }
  // SDL_ttf keeps 256 glyphs by index, so Chinese text keeps loading glyphs again just to
  // measure them: each face remembers its advances.
  [[nodiscard]] float Advance(char32_t code) const override {
    if (code < ascii_advances_.size()) {
      float& known = ascii_advances_[code];
      if (known < 0) {
        known = MeasureAdvance(code);
      }
      return known;
    }
    const auto found = advances_.find(code);
    if (found != advances_.end()) {
      return found->second;
    }
    return advances_.emplace(code, MeasureAdvance(code)).first->second;
  }
  [[nodiscard]] bool HasGlyph(char32_t code) const override {
    return TTF_GlyphIsProvided32(shared_->font, static_cast<Uint32>(code)) != 0;
  }

 private:
  [[nodiscard]] float MeasureAdvance(char32_t code) const {
    int min_x = 0;
    int max_x = 0;
    int min_y = 0;
    int max_y = 0;
    int advance = 0;
    if (!shared_->Use(size_) || TTF_GlyphMetrics32(shared_->font, static_cast<Uint32>(code), &min_x, &max_x,
                                                   &min_y, &max_y, &advance) != 0) {
      return 0;
    }
    return static_cast<float>(advance);
  }

 protected:
  Glyph Rasterize(char32_t code) override {
    Glyph glyph;
    glyph.advance = Advance(code);
    SDL_Surface* rendered = shared_->Use(size_)
                                ? TTF_RenderGlyph32_Blended(shared_->font, static_cast<Uint32>(code),
                                                            SDL_Color{255, 255, 255, 255})
                                : nullptr;
    if (rendered == nullptr) {
      return glyph;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
      return glyph;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    bool any = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
      const auto* row =
          static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
      std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
      for (int x = 0; x < w * 4; x += 4) {
        // Coverage only: white pixels so the text colour tints them exactly.
        out[x] = 255;
        out[x + 1] = 255;
        out[x + 2] = 255;
        out[x + 3] = row[x + 3];
        any = any || row[x + 3] != 0;
      }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (!any) {
      return glyph;  // blanks draw nothing
    }
    // The glyph surface spans the font's full height, its top at the ascent line.
    glyph.width = w;
    glyph.height = h;
    glyph.left = 0;
    glyph.top = ascent_;
    glyph.texture = Texture::Make(w, h, std::move(pixels));
    return glyph;
  }

 private:
  SharedTtfFont* shared_;
  int size_;
  mutable std::array<float, 128> ascii_advances_{};
  mutable std::unordered_map<char32_t, float> advances_;
  float ascent_ = 0;
  float descent_ = 0;
  float line_height_ = 0;
};

}  // namespace

namespace {

// The file kept open (read whole where reading by position is not available).
std::shared_ptr<const FontBytes> ReadFontFile(const std::string& path, std::string& error) {
  auto bytes = std::make_shared<FontBytes>();
#if defined(TORCHFALL_FONT_PREAD)
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open font " + path + ": cannot read the file";
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 || info.st_size > INT32_MAX) {
    ::close(fd);
    error = "cannot open font " + path + ": not a font file of a readable size";
    return nullptr;
  }
  bytes->fd = fd;
  bytes->size = static_cast<std::int64_t>(info.st_size);
  return bytes;
#else
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open font " + path + ": cannot read the file";
    return nullptr;
  }
  std::uint8_t buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes->owned.size() <= INT32_MAX) {
    bytes->owned.insert(bytes->owned.end(), buffer, buffer + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || bytes->owned.empty() || bytes->owned.size() > static_cast<std::size_t>(INT32_MAX)) {
    error = "cannot open font " + path + ": the file cannot be read whole";
    return nullptr;
  }
  bytes->size = static_cast<std::int64_t>(bytes->owned.size());
  return bytes;
#endif
}

#if defined(TORCHFALL_FONT_PREAD)
// One face's view of the shared open file: its own position, reads by pread so faces never
// move each other's place.
struct FontReader {
  std::shared_ptr<const FontBytes> bytes;
  Sint64 position = 0;
};

FontReader& ReaderOf(SDL_RWops* rw) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): SDL keeps a stream's own data in a union
  return *static_cast<FontReader*>(rw->hidden.unknown.data1);
}

Sint64 ReaderSize(SDL_RWops* rw) { return ReaderOf(rw).bytes->size; }

Sint64 ReaderSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  FontReader& reader = ReaderOf(rw);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) {
    base = reader.position;
  } else if (whence == RW_SEEK_END) {
    base = reader.bytes->size;
  } else if (whence != RW_SEEK_SET) {
    return SDL_SetError("font file: unknown seek origin");
  }
  if ((offset > 0 && base > std::numeric_limits<Sint64>::max() - offset) || base + offset < 0) {
    return SDL_SetError("font file: seek outside the file");
  }
  reader.position = base + offset;
  return reader.position;
}

size_t ReaderRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
  FontReader& reader = ReaderOf(rw);
  if (size == 0 || count == 0 || reader.position >= reader.bytes->size) {
    return 0;
  }
  const auto left = static_cast<std::uint64_t>(reader.bytes->size - reader.position);
  const std::uint64_t wanted = std::min<std::uint64_t>(count, left / size) * size;
  std::uint64_t done = 0;
  while (done < wanted) {
    const ssize_t got = ::pread(reader.bytes->fd, static_cast<std::uint8_t*>(out) + done, wanted - done,
                                static_cast<off_t>(reader.position + static_cast<Sint64>(done)));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    done += static_cast<std::uint64_t>(got);
  }
  reader.position += static_cast<Sint64>(done);
  return static_cast<size_t>(done / size);
}

size_t ReaderWrite(SDL_RWops* /*rw*/, const void* /*data*/, size_t /*size*/, size_t /*count*/) {
  SDL_SetError("font file: read only");
  return 0;
}

int ReaderClose(SDL_RWops* rw) {
  delete &ReaderOf(rw);
  SDL_FreeRW(rw);
  return 0;
}
#endif

TTF_Font* OpenFace(const std::shared_ptr<const FontBytes>& bytes, int size, long index) {
#if defined(TORCHFALL_FONT_PREAD)
  if (bytes->fd >= 0) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
      return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = ReaderSize;
    rw->seek = ReaderSeek;
    rw->read = ReaderRead;
    rw->write = ReaderWrite;
    rw->close = ReaderClose;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): SDL keeps a stream's own data in a union
    rw->hidden.unknown.data1 = new FontReader{bytes, 0};
    return TTF_OpenFontIndexRW(rw, 1, size, index);  // closes `rw` when it fails
  }
#endif
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->owned.data(), static_cast<int>(bytes->owned.size()));
  return rw == nullptr ? nullptr : TTF_OpenFontIndexRW(rw, 1, size, index);
}

}  // namespace

std::shared_ptr<SdlFontProvider> SdlFontProvider::Open(const FontLocation& location, std::string& error) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  auto bytes = ReadFontFile(location.path, error);
  if (!bytes) {
    return nullptr;
  }
  auto provider = std::shared_ptr<SdlFontProvider>(new SdlFontProvider());
  provider->location_ = location;
  provider->bytes_ = std::move(bytes);
  // One face now, so a broken file is reported at start rather than as blank text later.
  if (provider->Face(FontStyle{}) == nullptr) {
    error = "cannot open font " + location.path + ": " + TTF_GetError();
    return nullptr;
  }
  return provider;
}

SdlFontProvider::~SdlFontProvider() {
  faces_.clear();
  fonts_.clear();
}

FontFace* SdlFontProvider::Face(const FontStyle& style) {
  for (auto& [key, face] : faces_) {
    if (key == style) {
      return face.get();
    }
  }
  const int size = std::clamp(style.pixel_size, 1, 1000);
  const int style_bits = (style.bold ? TTF_STYLE_BOLD : 0) | (style.italic ? TTF_STYLE_ITALIC : 0);
  SharedTtfFont* shared = nullptr;
  for (auto& [bits, font] : fonts_) {
    if (bits == style_bits) {
      shared = font.get();
    }
  }
  if (shared == nullptr) {
    TTF_Font* font = OpenFace(bytes_, size, location_.index);
    if (font == nullptr) {
      return nullptr;
    }
    TTF_SetFontStyle(font, style_bits);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace_back(style_bits, std::make_unique<SharedTtfFont>(font, size));
    shared = fonts_.back().second.get();
  }
  if (!shared->Use(size)) {
    return nullptr;
  }
  faces_.emplace_back(style, std::make_unique<SdlFace>(*shared, size));
  return faces_.back().second.get();
}

std::shared_ptr<FontProvider> OpenChineseFont(std::string& error) {
  FontLocation location;
  if (!FindChineseFont(Paths::AssetRoot(), location, error)) {
    return nullptr;
  }
  Log::Info("font: " + location.path);
  return SdlFontProvider::Open(location, error);
}

}  // namespace engine
