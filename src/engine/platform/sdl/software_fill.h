#pragma once

#include <SDL.h>

namespace engine::sdl {

// Whether BlendFillRect can write into this surface: the 32-bit formats SDL's software
// renderer paints windows and offscreen surfaces in, on a little-endian machine.
bool CanBlendFillDirectly(const SDL_Surface& surface);

// Blends the colour (r, g, b, a) over `rect` (already inside the surface) with SDL's "blend"
// mode, giving exactly the pixels SDL's software renderer writes for a blended fill, alpha byte
// included. SDL blends one pixel at a time through its generic path; this loop does the same
// integer arithmetic four pixels at a time (SSE2 where there is one): a translucent
// panel over the whole view costs several times less. False (nothing written) when the surface
// cannot be locked.
bool BlendFillRect(SDL_Surface& surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

}  // namespace engine::sdl
