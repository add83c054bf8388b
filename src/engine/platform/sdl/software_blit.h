#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

enum class CopyBlend { Blend, Add };

// The whole pixels SDL's software renderer covers for a copy to `where` at scale 1: it cuts
// each of x, y, width and height to an integer on its own, towards zero.
SDL_Rect CopyDestination(const SDL_FRect& where);

// Draws the part `from` of an RGBA32 picture (`source`, `source_pitch` bytes a row) at `to` in
// `surface` (RGB888 or ARGB8888, see CanBlendFillDirectly), its colour and alpha modulated by
// (r, g, b, a), within `clip` (inside the surface): exactly the pixels SDL's software renderer
// writes for SDL_RenderCopy of such a texture with those modulations at scale 1, alpha byte
// included. SDL draws these through its generic blitters, one pixel at a time with a division
// per channel; this does the same integer arithmetic without the divisions.
//
// False, with nothing written, for the copies SDL draws another way: an unmodulated blended
// one (SDL has a faster path with its own rounding), a scaled one (SDL samples it along its
// own edges), an empty one, or a surface that cannot be locked.
bool BlendCopy(SDL_Surface& surface, const SDL_Rect& clip, const std::uint8_t* source, int source_pitch,
               const SDL_Rect& from, const SDL_Rect& to, Uint8 r, Uint8 g, Uint8 b, Uint8 a, CopyBlend blend);

// A scaled copy as SDL's software renderer samples it: the whole pixels it may cover (a
// pixel of margin around), each holding the source pixel SDL picks for it, clear where the copy
// covers nothing. SDL blends a scaled copy with its generic arithmetic whatever the modulation
// (but for a smooth picture neither modulated nor added, which it blends its faster way), so
// BlendResampled then gives exactly SDL's pixels for the same copy. Made by SDL itself, once
// for a picture drawn scaled at the same place frame after frame.
struct Resampled {
  SDL_Rect area{};                   // in the destination
  std::vector<std::uint8_t> pixels;  // RGBA32, area.w * 4 bytes a row
  std::vector<bool> covered;         // whether SDL writes the pixel, area.w a row
};

// `smooth` as the texture's scale mode (linear, else nearest). False when the copy is empty,
// huge or reads outside the picture (`source`, RGBA32, its rows tight), or SDL cannot make it.
bool ResampleLikeSdl(const std::uint8_t* source, int source_w, int source_h, const SDL_Rect& from,
                     const SDL_FRect& where, bool smooth, Resampled& out);

// Draws `picture` modulated and blended as SDL draws the scaled copy it was made from; false,
// with nothing written, when its area is not wholly inside `clip` and the surface.
bool BlendResampled(SDL_Surface& surface, const SDL_Rect& clip, const Resampled& picture, Uint8 r, Uint8 g,
                    Uint8 b, Uint8 a, CopyBlend blend);

}  // namespace engine::sdl
