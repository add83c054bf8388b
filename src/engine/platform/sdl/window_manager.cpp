#include "engine/platform/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <cstring>

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
namespace {

// SDL has loaded Xlib for its X11 driver; the same library is asked here, never loaded anew
// (a headless run maps no X library at all).
struct Xlib {
  decltype(&XInternAtom) intern_atom = nullptr;
  decltype(&XGetWindowProperty) get_window_property = nullptr;
  decltype(&XFree) free = nullptr;
};

template <class Function>
void Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
}

bool LoadedXlib(Xlib& xlib) {
  void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) {
    return false;
  }
  Resolve(library, "XInternAtom", xlib.intern_atom);
  Resolve(library, "XGetWindowProperty", xlib.get_window_property);
  Resolve(library, "XFree", xlib.free);
  // SDL holds the library open; this handle only added a count.
  dlclose(library);
  return xlib.intern_atom != nullptr && xlib.get_window_property != nullptr && xlib.free != nullptr;
}

}  // namespace

bool WindowManagerDoesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Xlib xlib;
  if (!LoadedXlib(xlib)) {
    return true;  // cannot tell: trust the request
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): SDL says which member by `subsystem`
  Display* display = info.info.x11.display;
  // Only existing atoms: a window manager that supports fullscreen has made them.
  const Atom supported = xlib.intern_atom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = xlib.intern_atom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || fullscreen == None) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  const Window root = DefaultRootWindow(display);
  if (xlib.get_window_property(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                               &left, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool found = false;
  if (type == XA_ATOM && format == 32) {
    // Format 32 properties arrive as longs, whatever the platform's long is.
    for (unsigned long i = 0; i < count && !found; ++i) {
      long atom = 0;
      std::memcpy(&atom, data + i * sizeof(long), sizeof(long));
      found = static_cast<Atom>(atom) == fullscreen;
    }
  }
  xlib.free(data);
  return found;
}

#else

bool WindowManagerDoesFullscreen(SDL_Window* window) {
  (void)window;
  return true;
}

#endif

}  // namespace engine
