/*
 * Paints two surfaces with the same pattern, fills one through SDL's software renderer and the
 * other through BlendFillRect, then compares them as raw 32-bit pixels. CanBlendFillDirectly is
 * asserted before each direct fill, because it decides which surfaces that path accepts. A second
 * test feeds it formats that it must refuse.
 */
#include "engine/platform/sdl/software_fill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// The blended fill must leave exactly the pixels SDL's own software renderer leaves: screenshots
// are compared pixel for pixel, and a fill that is off by one shows as a banded panel.
struct FillCase {
  std::string name;
  Uint32 format;
  // In surface pixels; the cases stay inside the 256 x 256 surfaces, so clipping is not exercised.
  SDL_Rect rect;
  Uint8 r, g, b, a;
};

// Every byte value in every channel, different per channel, so a swapped channel shows.
void PaintGradient(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    // The pitch is in bytes and may include padding, so the row address is computed on a byte
    // pointer before the cast.
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      // v is the pixel's index. At width 256 its low byte runs through 0 to 255 in each row, the
      // odd factors 7 and 13 only reorder that run, and v >> 8 is the row. Pixel (1, 1) has v =
      // 257 and becomes 0x01070112.
      const Uint32 v = static_cast<Uint32>(x + y * surface.w);
      row[x] =
          ((v & 255u) << 24) | (((v * 7u) & 255u) << 16) | (((v >> 8) & 255u) << 8) | ((v * 13u + 5u) & 255u);
    }
  }
}

TEST(SoftwareFillTest, BlendsExactlyAsSdlsSoftwareRenderer) {
  // The 37-pixel width is nine groups of four plus one left over, and the one-pixel case sits in
  // the last corner of the surface.
  const std::vector<FillCase> cases = {
      {"panel over the whole view, rgb888", SDL_PIXELFORMAT_RGB888, {0, 0, 256, 256}, 13, 10, 15, 242},
      {"panel over the whole view, argb8888", SDL_PIXELFORMAT_ARGB8888, {0, 0, 256, 256}, 13, 10, 15, 242},
      {"fully transparent still rewrites the spare byte",
       SDL_PIXELFORMAT_RGB888,
       {0, 0, 256, 256},
       200,
       100,
       50,
       0},
      {"opaque", SDL_PIXELFORMAT_ARGB8888, {0, 0, 256, 256}, 255, 0, 128, 255},
      {"half white", SDL_PIXELFORMAT_RGB888, {0, 0, 256, 256}, 255, 255, 255, 128},
      {"odd rectangle, width not a multiple of four",
       SDL_PIXELFORMAT_RGB888,
       {3, 5, 37, 11},
       90,
       180,
       30,
       77},
      {"one pixel", SDL_PIXELFORMAT_ARGB8888, {255, 255, 1, 1}, 1, 2, 3, 1},
      {"empty rectangle paints nothing", SDL_PIXELFORMAT_ARGB8888, {10, 10, 0, 5}, 255, 255, 255, 200},
  };
  for (const FillCase& c : cases) {
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, c.format);
    SDL_Surface* actual = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, c.format);
    ASSERT_NE(expected, nullptr) << c.name;
    ASSERT_NE(actual, nullptr) << c.name;
    PaintGradient(*expected);
    PaintGradient(*actual);
    ASSERT_TRUE(CanBlendFillDirectly(*actual)) << c.name;

    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(renderer, nullptr) << c.name << ": " << SDL_GetError();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // For an empty rectangle SDL is not asked to draw, so the reference stays the bare gradient.
    // BlendFillRect is still called and must return true without changing a pixel.
    if (c.rect.w > 0 && c.rect.h > 0) {
      SDL_RenderFillRect(renderer, &c.rect);
    }
    // SDL may queue draw commands; without the flush the pixels read below could predate the fill.
    SDL_RenderFlush(renderer);
    ASSERT_TRUE(BlendFillRect(*actual, c.rect, c.r, c.g, c.b, c.a)) << c.name;

    int differing = 0;
    std::string first;
    for (int y = 0; y < 256; ++y) {
      const auto* want = reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(expected->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * expected->pitch);
      const auto* got = reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(actual->pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * actual->pitch);
      for (int x = 0; x < 256; ++x) {
        // Whole words are compared, so the byte that RGB888 leaves unused must match too.
        if (want[x] != got[x]) {
          if (differing++ == 0) {
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want[x]) +
                    " got " + std::to_string(got[x]);
          }
        }
      }
    }
    EXPECT_EQ(differing, 0) << c.name << ": first difference at " << first;
    // The renderer draws into the expected surface, so it goes before that surface is freed.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
  }
}

TEST(SoftwareFillTest, LeavesOtherFormatsToSdl) {
  // The first two formats are 32 bits wide like the accepted ones and differ in channel order, so
  // checking the pixel size alone would not pass.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB565}) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(CanBlendFillDirectly(*surface)) << SDL_GetPixelFormatName(format);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace engine::sdl
