#pragma once
// What the desktop around a window does for it, asked of the window system itself where SDL
// does not say.

struct SDL_Window;

namespace engine {

// Whether a window manager runs that makes a window fullscreen when asked (on X11: one that
// lists _NET_WM_STATE_FULLSCREEN among what it supports). A bare X server has none: SDL's
// fullscreen then changes only SDL's idea of the window's size, while the window stays as it
// was and shows the wrong part of the frame. True wherever the question does not arise.
bool WindowManagerDoesFullscreen(SDL_Window* window);

}  // namespace engine
