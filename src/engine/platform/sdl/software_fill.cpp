#include "engine/platform/sdl/software_fill.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {

namespace {

// t / 255, exact for every product of two bytes, without a division.
constexpr unsigned Div255(unsigned t) { return (t + 1 + (t >> 8)) >> 8; }

}  // namespace

bool CanBlendFillDirectly(const SDL_Surface& surface) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || surface.format == nullptr) {
    return false;
  }
  const Uint32 format = surface.format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool BlendFillRect(SDL_Surface& surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (rect.w <= 0 || rect.h <= 0) {
    return true;
  }
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
    return false;
  }
  // In memory a pixel is b, g, r, then alpha (ARGB8888) or a byte SDL leaves at 0 (RGB888).
  // SDL premultiplies the colour, then keeps (255 - a) / 255 of what was there.
  const unsigned keep = 255u - a;
  const bool has_alpha = surface.format->format == SDL_PIXELFORMAT_ARGB8888;
  const std::uint8_t add[4] = {
      static_cast<std::uint8_t>(Div255(unsigned{b} * a)), static_cast<std::uint8_t>(Div255(unsigned{g} * a)),
      static_cast<std::uint8_t>(Div255(unsigned{r} * a)), static_cast<std::uint8_t>(has_alpha ? a : 0)};
  const std::uint16_t scale[4] = {static_cast<std::uint16_t>(keep), static_cast<std::uint16_t>(keep),
                                  static_cast<std::uint16_t>(keep),
                                  static_cast<std::uint16_t>(has_alpha ? keep : 0)};
  auto* base = static_cast<std::uint8_t*>(surface.pixels);
  const std::size_t bytes = static_cast<std::size_t>(rect.w) * 4;
#if defined(__SSE2__)
  // Four pixels at a time in 16-bit lanes: the product of two bytes and the Div255 sum both
  // fit in 16 bits.
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  // The lanes are signed; every scale is at most 255, so the value carries over unchanged.
  const auto lane = [&scale](int c) { return static_cast<short>(scale[c]); };
  const __m128i scale_lanes =
      _mm_set_epi16(lane(3), lane(2), lane(1), lane(0), lane(3), lane(2), lane(1), lane(0));
  const __m128i add_lanes = _mm_set_epi16(add[3], add[2], add[1], add[0], add[3], add[2], add[1], add[0]);
  auto blend_half = [&](__m128i half) {
    const __m128i t = _mm_mullo_epi16(half, scale_lanes);
    const __m128i kept = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(kept, add_lanes);
  };
#endif
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    std::uint8_t* row =
        base + static_cast<std::ptrdiff_t>(y) * surface.pitch + static_cast<std::ptrdiff_t>(rect.x) * 4;
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      const __m128i low = blend_half(_mm_unpacklo_epi8(pixels, zero));
      const __m128i high = blend_half(_mm_unpackhi_epi8(pixels, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < bytes; i += 4) {
      for (std::size_t c = 0; c < 4; ++c) {
        row[i + c] = static_cast<std::uint8_t>(add[c] + Div255(unsigned{scale[c]} * row[i + c]));
      }
    }
  }
  if (SDL_MUSTLOCK(&surface)) {
    SDL_UnlockSurface(&surface);
  }
  return true;
}

}  // namespace engine::sdl
