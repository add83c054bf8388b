#include "engine/platform/sdl/software_blit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::sdl {

namespace {

// t / 255 rounded down, exact for every t up to 255 * 255 + 255, without a division.
constexpr unsigned Div255(unsigned t) { return (t + 1 + (t >> 8)) >> 8; }

struct Modulation {
  unsigned r, g, b, a;
};

// One pixel as SDL's generic blitter makes it: the source modulated, its colour premultiplied
// by its alpha, then blended or added onto the destination. In memory a source pixel is r, g,
// b, a; a destination pixel b, g, r, then alpha (ARGB8888) or a spare byte SDL writes as 0.
// Inlined into every loop: a call per pixel costs as much as the arithmetic.
[[gnu::always_inline]] inline void BlendPixel(const std::uint8_t* from, std::uint8_t* to, const Modulation& m,
                                              bool add, bool has_alpha) {
  unsigned sr = Div255(from[0] * m.r);
  unsigned sg = Div255(from[1] * m.g);
  unsigned sb = Div255(from[2] * m.b);
  const unsigned sa = Div255(from[3] * m.a);
  if (sa < 255) {
    sr = Div255(sr * sa);
    sg = Div255(sg * sa);
    sb = Div255(sb * sa);
  }
  if (add) {
    to[0] = static_cast<std::uint8_t>(std::min(255u, sb + to[0]));
    to[1] = static_cast<std::uint8_t>(std::min(255u, sg + to[1]));
    to[2] = static_cast<std::uint8_t>(std::min(255u, sr + to[2]));
    to[3] = has_alpha ? to[3] : 0;
    return;
  }
  const unsigned keep = 255u - sa;
  to[0] = static_cast<std::uint8_t>(sb + Div255(keep * to[0]));
  to[1] = static_cast<std::uint8_t>(sg + Div255(keep * to[1]));
  to[2] = static_cast<std::uint8_t>(sr + Div255(keep * to[2]));
  to[3] = has_alpha ? static_cast<std::uint8_t>(sa + Div255(keep * to[3])) : 0;
}

}  // namespace

SDL_Rect CopyDestination(const SDL_FRect& where) {
  return {static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
          static_cast<int>(where.h)};
}

namespace {

bool CanWrite(const SDL_Surface& surface) {
  return surface.format != nullptr &&
         (surface.format->format == SDL_PIXELFORMAT_RGB888 ||
          surface.format->format == SDL_PIXELFORMAT_ARGB8888) &&
         SDL_BYTEORDER == SDL_LIL_ENDIAN;
}

// An unscaled copy through SDL's generic per-pixel arithmetic, clipped as SDL_UpperBlit clips.
bool BlendPixels(SDL_Surface& surface, const SDL_Rect& clip, const std::uint8_t* source, int source_pitch,
                 const SDL_Rect& from, const SDL_Rect& to, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
                 CopyBlend blend) {
  const bool add = blend == CopyBlend::Add;
  // The clip as SDL keeps it: inside the surface.
  const SDL_Rect whole{0, 0, surface.w, surface.h};
  SDL_Rect bounds;
  if (SDL_IntersectRect(&clip, &whole, &bounds) == SDL_FALSE) {
    return true;  // SDL draws nothing either
  }
  // As SDL_UpperBlit: the destination cut to the clip, the source moved with it.
  SDL_Rect src = from;
  SDL_Rect dst = to;
  if (const int dx = bounds.x - dst.x; dx > 0) {
    src.x += dx;
    dst.x += dx;
    dst.w -= dx;
  }
  if (const int dx = dst.x + dst.w - bounds.x - bounds.w; dx > 0) {
    dst.w -= dx;
  }
  if (const int dy = bounds.y - dst.y; dy > 0) {
    src.y += dy;
    dst.y += dy;
    dst.h -= dy;
  }
  if (const int dy = dst.y + dst.h - bounds.y - bounds.h; dy > 0) {
    dst.h -= dy;
  }
  if (dst.w <= 0 || dst.h <= 0) {
    return true;  // SDL draws nothing either
  }
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    return false;
  }
  const Modulation m{r, g, b, a};
  const bool has_alpha = surface.format->format == SDL_PIXELFORMAT_ARGB8888;
  auto* base = static_cast<std::uint8_t*>(surface.pixels);
  auto row_of = [&](int y) {
    return base + static_cast<std::ptrdiff_t>(y) * surface.pitch + static_cast<std::ptrdiff_t>(dst.x) * 4;
  };
  auto source_row = [&](int y) {
    return source + static_cast<std::ptrdiff_t>(y) * source_pitch + static_cast<std::ptrdiff_t>(src.x) * 4;
  };
  for (int y = 0; y < dst.h; ++y) {
    const std::uint8_t* in = source_row(src.y + y);
    std::uint8_t* out = row_of(dst.y + y);
    for (int x = 0; x < dst.w; ++x) {
      BlendPixel(in + static_cast<std::ptrdiff_t>(x) * 4, out + static_cast<std::ptrdiff_t>(x) * 4, m, add,
                 has_alpha);
    }
  }
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return true;
}

}  // namespace

bool BlendCopy(SDL_Surface& surface, const SDL_Rect& clip, const std::uint8_t* source, int source_pitch,
               const SDL_Rect& from, const SDL_Rect& to, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
               CopyBlend blend) {
  if (source == nullptr || from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || !CanWrite(surface)) {
    return false;
  }
  const bool modulated = r != 255 || g != 255 || b != 255 || a != 255;
  if ((blend == CopyBlend::Blend && !modulated) || from.w != to.w || from.h != to.h) {
    return false;
  }
  return BlendPixels(surface, clip, source, source_pitch, from, to, r, g, b, a, blend);
}

bool ResampleLikeSdl(const std::uint8_t* source, int source_w, int source_h, const SDL_Rect& from,
                     const SDL_FRect& where, bool smooth, Resampled& out) {
  constexpr float kLargest = 4096;
  if (source == nullptr || source_w <= 0 || source_h <= 0 || from.x < 0 || from.y < 0 || from.w <= 0 ||
      from.h <= 0 || from.x + from.w > source_w || from.y + from.h > source_h || !(where.w >= 1) ||
      !(where.h >= 1) || !(where.w <= kLargest) || !(where.h <= kLargest) || !(std::fabs(where.x) <= 1e6f) ||
      !(std::fabs(where.y) <= 1e6f)) {
    return false;
  }
  // A pixel of margin on every side: SDL's edges are its own.
  SDL_Rect area;
  area.x = static_cast<int>(std::floor(where.x)) - 1;
  area.y = static_cast<int>(std::floor(where.y)) - 1;
  area.w = static_cast<int>(std::ceil(where.x + where.w)) - area.x + 1;
  area.h = static_cast<int>(std::ceil(where.y + where.h)) - area.y + 1;
  out.pixels.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4, 0);
  out.area = area;
  // SDL itself picks the pixels: a plain (unblended) copy onto clear pixels in the picture's
  // own format keeps exactly what it samples.
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormatFrom(out.pixels.data(), area.w, area.h, 32, area.w * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = scratch != nullptr ? SDL_CreateSoftwareRenderer(scratch) : nullptr;
  SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                                 SDL_TEXTUREACCESS_STATIC, source_w, source_h)
                                             : nullptr;
  bool made = texture != nullptr && SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE) == 0 &&
              SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest) == 0;
  const SDL_FRect inside{where.x - static_cast<float>(area.x), where.y - static_cast<float>(area.y), where.w,
                         where.h};
  // First which pixels the copy covers, from an opaque picture of the same size (a covered
  // pixel may hold a clear sample, and SDL still writes it), then the samples themselves.
  if (made) {
    const std::vector<std::uint8_t> opaque(
        static_cast<std::size_t>(source_w) * static_cast<std::size_t>(source_h) * 4, 255);
    made = SDL_UpdateTexture(texture, nullptr, opaque.data(), source_w * 4) == 0 &&
           SDL_RenderCopyF(renderer, texture, &from, &inside) == 0 && SDL_RenderFlush(renderer) == 0;
  }
  if (made) {
    out.covered.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    for (std::size_t i = 0; i < out.covered.size(); ++i) {
      out.covered[i] = out.pixels[i * 4 + 3] != 0;
    }
    std::fill(out.pixels.begin(), out.pixels.end(), std::uint8_t{0});
    made = SDL_UpdateTexture(texture, nullptr, source, source_w * 4) == 0 &&
           SDL_RenderCopyF(renderer, texture, &from, &inside) == 0 && SDL_RenderFlush(renderer) == 0;
  }
  if (texture != nullptr) {
    SDL_DestroyTexture(texture);
  }
  if (renderer != nullptr) {
    SDL_DestroyRenderer(renderer);
  }
  if (scratch != nullptr) {
    SDL_FreeSurface(scratch);
  }
  return made;
}

bool BlendResampled(SDL_Surface& surface, const SDL_Rect& clip, const Resampled& picture, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a, CopyBlend blend) {
  const SDL_Rect& area = picture.area;
  if (!CanWrite(surface) || area.w <= 0 || area.h <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4 ||
      picture.covered.size() != static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) ||
      area.x < std::max(0, clip.x) || area.y < std::max(0, clip.y) ||
      area.x + area.w > std::min(surface.w, clip.x + clip.w) ||
      area.y + area.h > std::min(surface.h, clip.y + clip.h)) {
    return false;
  }
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    return false;
  }
  const Modulation m{r, g, b, a};
  const bool add = blend == CopyBlend::Add;
  const bool has_alpha = surface.format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; y < area.h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w);
    std::uint8_t* out = static_cast<std::uint8_t*>(surface.pixels) +
                        static_cast<std::ptrdiff_t>(area.y + y) * surface.pitch +
                        static_cast<std::ptrdiff_t>(area.x) * 4;
    for (std::size_t x = 0; x < static_cast<std::size_t>(area.w); ++x) {
      if (picture.covered[row + x]) {
        BlendPixel(picture.pixels.data() + (row + x) * 4, out + x * 4, m, add, has_alpha);
      }
    }
  }
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return true;
}

}  // namespace engine::sdl
