/*
 * Holds the hand-written pixel copies to SDL's software renderer as the reference. Two surfaces
 * start with the same gradient; SDL draws a generated picture on one, the function under test
 * draws it on the other, and the 32-bit pixels must match. The first test covers BlendCopy; the
 * second covers ResampleLikeSdl followed by BlendResampled, with nearest and smooth sampling. The
 * blending functions may also decline a copy by returning false, and each case states whether that
 * is expected. The last test feeds the resampler rectangles it must refuse.
 */
#include "engine/platform/sdl/software_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// Textured copies written straight into the window's pixels must leave exactly what SDL's
// software renderer leaves: screenshots are compared pixel for pixel, and a glyph that is one
// step off shows as a fringe.
struct CopyCase {
  std::string name;
  // Both formats used are 32 bits per pixel with red, green and blue in the same places; they
  // differ in the top byte, which is alpha in ARGB8888 and unused in RGB888. The comparisons
  // include that byte.
  Uint32 format;
  int texture_w, texture_h;
  // May have fractions, start at a negative position or reach past the 128 x 128 surface; several
  // cases depend on it.
  SDL_FRect where;
  SDL_Rect clip;
  // Multiplied into the picture's colour and alpha; 255 in all four leaves the picture unchanged.
  Uint8 r, g, b, a;
  CopyBlend blend;
  // The resampling test uses the same field for the result of BlendResampled.
  bool direct;  // whether BlendCopy draws it (else it leaves it to SDL)
};

// Every byte value in every channel, different per channel, so a swapped channel shows.
void PaintGradient(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    // Pitch is in bytes, so the row is found through a byte pointer and only then viewed as 32-bit
    // pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(surface.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      // The pixel's running index drives all four bytes. On a 128-wide surface (1, 2) has v = 257,
      // giving top byte 1, red 1799 & 255 = 7, green 1 and blue 3346 & 255 = 18. A non-uniform
      // background matters because blending depends on what is already there.
      const Uint32 v = static_cast<Uint32>(x + y * surface.w);
      row[x] =
          ((v & 255u) << 24) | (((v * 7u) & 255u) << 16) | (((v >> 8) & 255u) << 8) | ((v * 13u + 5u) & 255u);
    }
  }
}

// A picture with every alpha from clear to opaque and varied colours, as glyphs and particles.
std::vector<std::uint8_t> Picture(int w, int h) {
  // Four bytes per pixel in the order r, g, b, a, matching the RGBA32 texture the tests upload it
  // to.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
    pixels[i * 4] = static_cast<std::uint8_t>(i * 31 + 7);
    pixels[i * 4 + 1] = static_cast<std::uint8_t>(i * 17 + 100);
    // For larger i the unsigned subtraction wraps, and the cast keeps the low byte: i = 52 gives
    // 255 - 260 = -5, stored as 251.
    pixels[i * 4 + 2] = static_cast<std::uint8_t>(255 - i * 5);
    // Multiples of 7 are tested first, so 35 is opaque although 5 divides it too; 5 is clear, 1
    // gets 37, and 8 gets 296 - 256 = 40. Fully opaque and fully clear texels thus sit among
    // partly transparent ones.
    pixels[i * 4 + 3] = static_cast<std::uint8_t>(i % 7 == 0 ? 255 : i % 5 == 0 ? 0 : i * 37);
  }
  return pixels;
}

// Covers copies drawn at the picture's own size, and checks that scaled ones and the plain opaque
// white blend are left to SDL.
TEST(SoftwareBlitTest, CopiesExactlyAsSdlsSoftwareRenderer) {
  const SDL_Rect all{0, 0, 128, 128};
  // A size with a fraction still counts as unscaled when its whole part equals the picture's: 11.2
  // x 25.5 for 11 x 25 is drawn directly, while 26.79 x 31.75 for 27 x 32 is not. A copy wholly
  // outside the clip is expected to return true, and the comparison then proves that nothing was
  // touched.
  const std::vector<CopyCase> cases = {
      {"tinted glyph, rgb888",
       SDL_PIXELFORMAT_RGB888,
       11,
       25,
       {10.4f, 20.7f, 11.2f, 25.5f},
       all,
       255,
       179,
       71,
       255,
       CopyBlend::Blend,
       true},
      {"tinted glyph, argb8888",
       SDL_PIXELFORMAT_ARGB8888,
       11,
       25,
       {10.4f, 20.7f, 11.2f, 25.5f},
       all,
       255,
       179,
       71,
       255,
       CopyBlend::Blend,
       true},
      {"fading white text: alpha only",
       SDL_PIXELFORMAT_RGB888,
       27,
       32,
       {3, 4, 27, 32},
       all,
       255,
       255,
       255,
       100,
       CopyBlend::Blend,
       true},
      {"additive particle, white",
       SDL_PIXELFORMAT_RGB888,
       16,
       16,
       {50, 50, 16, 16},
       all,
       255,
       255,
       255,
       255,
       CopyBlend::Add,
       true},
      {"additive particle, tinted, argb8888",
       SDL_PIXELFORMAT_ARGB8888,
       16,
       16,
       {50, 50, 16, 16},
       all,
       255,
       120,
       30,
       200,
       CopyBlend::Add,
       true},
      {"cut by the clip on every side",
       SDL_PIXELFORMAT_RGB888,
       40,
       40,
       {-5.5f, 90.2f, 40, 40},
       {0, 0, 30, 110},
       200,
       100,
       50,
       220,
       CopyBlend::Blend,
       true},
      {"wholly outside the clip",
       SDL_PIXELFORMAT_RGB888,
       20,
       20,
       {60, 60, 20, 20},
       {0, 0, 30, 30},
       200,
       100,
       50,
       220,
       CopyBlend::Blend,
       true},
      {"glyph a pixel smaller than its bitmap: SDL's own path",
       SDL_PIXELFORMAT_RGB888,
       27,
       32,
       {5.3f, 6.9f, 26.79f, 31.75f},
       all,
       255,
       200,
       150,
       255,
       CopyBlend::Blend,
       false},
      {"particle drawn larger: SDL's own path",
       SDL_PIXELFORMAT_ARGB8888,
       16,
       16,
       {30, 30, 21.6f, 21.6f},
       all,
       255,
       160,
       60,
       180,
       CopyBlend::Add,
       false},
      {"bar stretched wide and squashed: SDL's own path",
       SDL_PIXELFORMAT_RGB888,
       64,
       32,
       {0, 40, 100, 20},
       all,
       255,
       255,
       255,
       255,
       CopyBlend::Blend,
       false},
      {"plain unscaled copy: SDL's own path",
       SDL_PIXELFORMAT_RGB888,
       20,
       20,
       {5, 5, 20, 20},
       all,
       255,
       255,
       255,
       255,
       CopyBlend::Blend,
       false},
      {"scaled copy cut by the clip: SDL's own path",
       SDL_PIXELFORMAT_RGB888,
       16,
       16,
       {20, 20, 24, 24},
       {0, 0, 30, 128},
       255,
       120,
       30,
       200,
       CopyBlend::Blend,
       false},
      {"scaled copy over the edge: SDL's own path",
       SDL_PIXELFORMAT_RGB888,
       16,
       16,
       {120, 20, 24, 24},
       all,
       255,
       120,
       30,
       200,
       CopyBlend::Blend,
       false},
  };
  for (const CopyCase& c : cases) {
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, c.format);
    SDL_Surface* actual = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, c.format);
    ASSERT_NE(expected, nullptr) << c.name;
    ASSERT_NE(actual, nullptr) << c.name;
    // Both surfaces need the same starting pixels, or the blended results could differ for reasons
    // unrelated to the copy.
    PaintGradient(*expected);
    PaintGradient(*actual);
    const std::vector<std::uint8_t> picture = Picture(c.texture_w, c.texture_h);

    // This renderer draws straight into the expected surface, so its result can be read from there
    // without a readback call.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(renderer, nullptr) << c.name << ": " << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             c.texture_w, c.texture_h);
    ASSERT_NE(texture, nullptr) << c.name;
    SDL_UpdateTexture(texture, nullptr, picture.data(), c.texture_w * 4);
    SDL_SetTextureBlendMode(texture, c.blend == CopyBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // Nearest sampling keeps SDL from mixing neighbouring texels, so the reference shows the
    // blending alone.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderSetClipRect(renderer, &c.clip);
    const SDL_Rect from{0, 0, c.texture_w, c.texture_h};
    SDL_RenderCopyF(renderer, texture, &from, &c.where);
    // SDL may queue render commands; without the flush the expected surface could still hold only
    // the gradient when it is compared.
    SDL_RenderFlush(renderer);

    // Takes the same picture, clip, tint and blend as SDL was given, but a destination already
    // converted from the fractional rectangle by CopyDestination.
    const bool direct = BlendCopy(*actual, c.clip, picture.data(), c.texture_w * 4, from,
                                  CopyDestination(c.where), c.r, c.g, c.b, c.a, c.blend);
    EXPECT_EQ(direct, c.direct) << c.name;
    // After a refusal the drawing is SDL's job, so there is no result of BlendCopy to compare.
    if (direct) {
      int differing = 0;
      std::string first;
      for (int y = 0; y < 128; ++y) {
        const auto* want = reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(expected->pixels) +
                                                           static_cast<std::ptrdiff_t>(y) * expected->pitch);
        const auto* got = reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(actual->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * actual->pitch);
        for (int x = 0; x < 128; ++x) {
          // The increment runs only for a differing pixel, so the total is counted while the text
          // is made just once, for the first difference.
          if (want[x] != got[x] && differing++ == 0) {
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want[x]) +
                    " got " + std::to_string(got[x]);
          }
        }
      }
      EXPECT_EQ(differing, 0) << c.name << ": first difference at " << first;
    }
    // The texture belongs to the renderer and the renderer draws on the expected surface, so they
    // are released in that order.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(actual);
  }
}

// Separates sampling from blending: the picture is resampled into its own buffer, then blended
// with tint and clip, and the outcome must equal SDL's one-step scaled copy.
TEST(SoftwareBlitTest, ScaledCopiesResampledOnceBlendExactlyAsSdls) {
  for (const bool smooth : {false, true}) {
    // A picture drawn scaled at the same place every frame (a stretched bar, a title glyph off its
    // face's size) is sampled once by SDL, then blended from those samples.
    const SDL_Rect all{0, 0, 128, 128};
    // Here scaled copies are expected to be drawn directly, including opaque white ones. Those
    // crossing the clip or the surface's edge are not: 20 + 24 = 44 passes a clip ending at 30,
    // and 120 + 24 = 144 passes a width of 128.
    const std::vector<CopyCase> cases = {
        {"panel squashed, white and opaque",
         SDL_PIXELFORMAT_RGB888,
         256,
         96,
         {14, 7.5f, 100, 33},
         all,
         255,
         255,
         255,
         255,
         CopyBlend::Blend,
         true},
        {"bar stretched wide, argb8888",
         SDL_PIXELFORMAT_ARGB8888,
         64,
         32,
         {3, 40, 100, 20},
         all,
         255,
         255,
         255,
         255,
         CopyBlend::Blend,
         true},
        {"tinted glyph drawn a little smaller",
         SDL_PIXELFORMAT_RGB888,
         69,
         77,
         {10.33f, 5.19f, 68.25f, 76.17f},
         all,
         255,
         179,
         71,
         255,
         CopyBlend::Blend,
         true},
        {"additive particle drawn larger",
         SDL_PIXELFORMAT_RGB888,
         16,
         16,
         {30.4f, 30.7f, 22.33f, 22.33f},
         all,
         255,
         209,
         102,
         255,
         CopyBlend::Add,
         true},
        {"fading particle drawn smaller",
         SDL_PIXELFORMAT_ARGB8888,
         16,
         16,
         {30.4f, 30.7f, 13.1f, 13.1f},
         all,
         255,
         209,
         102,
         120,
         CopyBlend::Blend,
         true},
        {"cut by the clip: SDL's own path",
         SDL_PIXELFORMAT_RGB888,
         16,
         16,
         {20, 20, 24, 24},
         {0, 0, 30, 128},
         255,
         120,
         30,
         200,
         CopyBlend::Blend,
         false},
        {"over the surface's edge: SDL's own path",
         SDL_PIXELFORMAT_RGB888,
         16,
         16,
         {120, 20, 24, 24},
         all,
         255,
         120,
         30,
         200,
         CopyBlend::Blend,
         false},
    };
    for (const CopyCase& c : cases) {
      SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, c.format);
      SDL_Surface* actual = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, c.format);
      ASSERT_NE(expected, nullptr) << c.name;
      ASSERT_NE(actual, nullptr) << c.name;
      PaintGradient(*expected);
      PaintGradient(*actual);
      const std::vector<std::uint8_t> picture = Picture(c.texture_w, c.texture_h);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
      ASSERT_NE(renderer, nullptr) << c.name << ": " << SDL_GetError();
      SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                               c.texture_w, c.texture_h);
      ASSERT_NE(texture, nullptr) << c.name;
      SDL_UpdateTexture(texture, nullptr, picture.data(), c.texture_w * 4);
      SDL_SetTextureBlendMode(texture, c.blend == CopyBlend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      // The reference must sample in the same mode as the resampler is told to use below.
      SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(texture, c.a);
      SDL_RenderSetClipRect(renderer, &c.clip);
      const SDL_Rect from{0, 0, c.texture_w, c.texture_h};
      SDL_RenderCopyF(renderer, texture, &from, &c.where);
      SDL_RenderFlush(renderer);

      Resampled resampled;
      // Must succeed even for the cases marked as not direct: it receives neither clip nor
      // surface, so refusing those is left to BlendResampled.
      ASSERT_TRUE(ResampleLikeSdl(picture.data(), c.texture_w, c.texture_h, from, c.where, smooth, resampled))
          << c.name;
      // Each case runs twice, so the sampling mode is added to tell the two failures apart.
      const std::string name = c.name + (smooth ? ", smooth" : ", nearest");
      const bool direct = BlendResampled(*actual, c.clip, resampled, c.r, c.g, c.b, c.a, c.blend);
      // Checked in both modes, so BlendResampled must accept the untinted smooth pictures too,
      // although their pixels are not compared.
      EXPECT_EQ(direct, c.direct) << name;
      // A smooth picture neither modulated nor added SDL blends its faster way: the backend
      // leaves those to SDL, so they are not compared.
      const bool plain_smooth =
          smooth && c.blend == CopyBlend::Blend && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
      // With smooth sampling this leaves out the squashed panel and the stretched bar, the two
      // cases that are white, opaque and blended.
      if (direct && !plain_smooth) {
        std::string first;
        // An empty string doubles as the sign that no difference was found yet, so both loops stop
        // at the first one.
        for (int y = 0; y < 128 && first.empty(); ++y) {
          const auto* want =
              reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(expected->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * expected->pitch);
          const auto* got = reinterpret_cast<const Uint32*>(static_cast<std::uint8_t*>(actual->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * actual->pitch);
          for (int x = 0; x < 128 && first.empty(); ++x) {
            if (want[x] != got[x]) {
              first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " +
                      std::to_string(want[x]) + " got " + std::to_string(got[x]);
            }
          }
        }
        EXPECT_EQ(first, "") << name << ": first difference";
      }
      SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(expected);
      SDL_FreeSurface(actual);
    }
  }
}

// Bad rectangles must produce a false return, which is the only thing checked; the contents of the
// output are not examined.
TEST(SoftwareBlitTest, ResamplingRefusesCopiesOutsideThePictureOrOfNoSize) {
  const std::vector<std::uint8_t> picture = Picture(16, 16);
  struct Case {
    const char* name;
    SDL_Rect from;
    SDL_FRect where;
  };
  // The first source ends at 8 + 16 = 24 in a picture 16 wide. The last size, a billion, still
  // fits a 32-bit int, so checking only that the conversion is possible would not refuse it.
  const std::vector<Case> cases{
      {"source past the picture", {8, 8, 16, 16}, {0, 0, 20, 20}},
      {"negative source", {-1, 0, 16, 16}, {0, 0, 20, 20}},
      {"no width", {0, 0, 16, 16}, {0, 0, 0, 20}},
      {"not a number", {0, 0, 16, 16}, {0, 0, std::numeric_limits<float>::quiet_NaN(), 20}},
      {"huge", {0, 0, 16, 16}, {0, 0, 1e9f, 1e9f}},
  };
  for (const Case& c : cases) {
    // A fresh result for each case, so nothing carries over from the one before.
    Resampled out;
    EXPECT_FALSE(ResampleLikeSdl(picture.data(), 16, 16, c.from, c.where, false, out)) << c.name;
  }
}

}  // namespace
}  // namespace engine::sdl
