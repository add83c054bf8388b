#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TORCHFALL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORCHFALL_LEAK_CHECKED 1
#endif
#endif
#if defined(TORCHFALL_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/platform/sdl/window_manager.h"

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
// A browser keeps Esc for itself (it leaves fullscreen) and a page has nothing to quit to: it
// is no back key there, so it never asks to end the session. The pause button is on screen.
constexpr Key kEscapeKey = Key::Other;
#else
constexpr Key kEscapeKey = Key::Escape;
#endif

#if defined(TORCHFALL_LEAK_CHECKED)
// Sanitizer builds only. SDL loads drivers (the GL driver above all) while the window opens
// and unloads them at SDL_Quit, with their caches still pointed to from their own globals.
// LeakSanitizer scans at exit, no longer sees those globals, and reports the caches as leaks
// from an "unknown module", which no suppression can name. Keeping those libraries mapped
// until exit shows the caches as what they are: reachable.
std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
          static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
        }
        return 0;
      },
      &names);
  return names;
}

void KeepLoadedUntilExit(const std::set<std::string>& loaded_before) {
  for (const std::string& name : LoadedLibraries()) {
    if (!loaded_before.contains(name)) {
      // RTLD_NOLOAD: no new library, only this one marked never to be unloaded. The handle is
      // kept on purpose.
      (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
  }
}
#else
std::set<std::string> LoadedLibraries() { return {}; }
void KeepLoadedUntilExit(const std::set<std::string>&) {}
#endif

#if !defined(__EMSCRIPTEN__)
// The display a remembered window was on, when it is still there (its middle on it); else the
// first.
int DisplayOf(const std::optional<WindowPoint>& place, PixelSize size) {
  if (!place) {
    return 0;
  }
  const SDL_Point middle{place->x + std::max(0, size.w) / 2, place->y + std::max(0, size.h) / 2};
  const int count = SDL_GetNumVideoDisplays();
  for (int display = 0; display < count; ++display) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&middle, &bounds) == SDL_TRUE) {
      return display;
    }
  }
  return 0;
}
#endif

WindowBorders AskBorders(SDL_Window* window) {
  WindowBorders borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) != 0) {
    return {};
  }
  return borders;
}

void LogFit(const std::string& what, const WindowPlacement& place, const UsableArea& area,
            const WindowBorders& borders) {
  Log::Info(what + " " + std::to_string(place.w) + "x" + std::to_string(place.h) + " at " +
            std::to_string(place.x) + "," + std::to_string(place.y) + " in the usable area " +
            std::to_string(area.w) + "x" + std::to_string(area.h) + "+" + std::to_string(area.x) + "+" +
            std::to_string(area.y) + ", decorations " + std::to_string(borders.left) + "/" +
            std::to_string(borders.top) + "/" + std::to_string(borders.right) + "/" +
            std::to_string(borders.bottom));
}

// Frames after the window is first shown during which its decorations are asked again: window
// managers set them when they take the window, a frame or two after it is mapped.
constexpr int kRefitFrames = 60;

}  // namespace

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options, std::string& error) {
  if (options.offscreen) {
    // Override, not a plain hint: an SDL_VIDEODRIVER left in the environment (test runners set
    // "dummy") must not turn a screenshot run into a different backend.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // Keeps SDL from probing GPU drivers (EGL) for the window's framebuffer: there is no GPU
    // to find, and the drivers it loads and drops leave unfreeable allocations behind.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  // Touches are reported as fingers; the mouse copies SDL would synthesize are dropped below.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const std::set<std::string> loaded_before = LoadedLibraries();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto platform = std::unique_ptr<SdlPlatform>(new SdlPlatform());
  platform->offscreen_ = options.offscreen;
  if (!platform->OpenWindow(options, error)) {
    return nullptr;
  }
  Uint32 renderer_flags = options.offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.offscreen) {
    renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
  }
  platform->renderer_ = SDL_CreateRenderer(platform->window_, -1, renderer_flags);
  if (platform->renderer_ == nullptr) {
    platform->renderer_ = SDL_CreateRenderer(platform->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (platform->renderer_ == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(platform->renderer_, SDL_BLENDMODE_BLEND);
  KeepLoadedUntilExit(loaded_before);
  return platform;
}

bool SdlPlatform::OpenWindow(const SdlPlatformOptions& options, std::string& error) {
  if (options.offscreen) {
    const int w = options.width > 0 ? options.width : 540;
    const int h = options.height > 0 ? options.height : 960;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                               SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }
#if defined(__EMSCRIPTEN__)
  // In a page the canvas is the window. The page's style makes it fill the screen; SDL follows
  // its size (and the screen's pixel density) from then on, the view letterboxed inside.
  double css_w = 0;
  double css_h = 0;
  if (emscripten_get_element_css_size("#canvas", &css_w, &css_h) != EMSCRIPTEN_RESULT_SUCCESS || css_w < 1 ||
      css_h < 1) {
    css_w = options.width > 0 ? options.width : 540;
    css_h = options.height > 0 ? options.height : 960;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, static_cast<int>(css_w), static_cast<int>(css_h),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  windowed_ = {0, 0, static_cast<int>(css_w), static_cast<int>(css_h)};
  Log::Info("canvas " + std::to_string(static_cast<int>(css_w)) + "x" +
            std::to_string(static_cast<int>(css_h)) + " at pixel density " +
            std::to_string(emscripten_get_device_pixel_ratio()));
  return true;
#else
  const PixelSize requested{options.width, options.height};
  const int display = DisplayOf(options.place, requested);
  SDL_Rect usable{0, 0, 540, 960};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 && SDL_GetDisplayBounds(display, &usable) != 0) {
    Log::Warning(std::string("no display size known (") + SDL_GetError() +
                 "); the window opens at 540 x 960");
    usable = {0, 0, 540, 960};
  }
  fit_area_ = {usable.x, usable.y, usable.w, usable.h};
  fit_request_ = {requested, options.remembered ? options.place : std::nullopt, options.remembered};
  // Decorations are known only once the window manager has taken the window: open it hidden
  // at a first guess, show it, fit it to what is known then, and again for a few frames after
  // it is shown (RefitToDecorations).
  WindowPlacement place = FitWindow(fit_area_, {}, fit_request_);
  window_ = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kSmallestWindow.w, kSmallestWindow.h);
  SDL_ShowWindow(window_);
  fit_borders_ = AskBorders(window_);
  place = FitWindow(fit_area_, fit_borders_, fit_request_);
  SDL_SetWindowSize(window_, place.w, place.h);
  SDL_SetWindowPosition(window_, place.x, place.y);
  windowed_ = place;
  if (!options.remembered && requested.w > 0 &&
      (requested.w + fit_borders_.left + fit_borders_.right > fit_area_.w ||
       requested.h + fit_borders_.top + fit_borders_.bottom > fit_area_.h)) {
    Log::Warning("the window " + std::to_string(requested.w) + "x" + std::to_string(requested.h) +
                 " is larger than the screen's usable area " + std::to_string(fit_area_.w) + "x" +
                 std::to_string(fit_area_.h));
  }
  LogFit("window", place, fit_area_, fit_borders_);
  if (options.fullscreen) {
    EnterFullscreen();
  }
  return true;
#endif
}

SdlPlatform::~SdlPlatform() {
  for (SdlRenderBackend* backend : std::vector<SdlRenderBackend*>(backends_)) {
    backend->ReleaseTextures();
    backend->Detach();
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
    SDL_Quit();
  }
}

SdlPlatform::ViewRect SdlPlatform::GetViewRect() const {
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  ViewRect view;
  const PixelSize fit = GameViewSize(output_w, output_h);
  view.w = fit.w;
  view.h = fit.h;
  view.x = (output_w - view.w) / 2;
  view.y = (output_h - view.h) / 2;
  return view;
}

Vector2 SdlPlatform::GetScreenSize() const {
  const ViewRect view = GetViewRect();
  return {static_cast<float>(view.w), static_cast<float>(view.h)};
}

Vector2 SdlPlatform::WindowToView(float window_x, float window_y) const {
  // Window coordinates are in points; on high-DPI screens the output has more pixels.
  int window_w = 1;
  int window_h = 1;
  SDL_GetWindowSize(window_, &window_w, &window_h);
  int output_w = 1;
  int output_h = 1;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  const float px = window_x * static_cast<float>(output_w) / static_cast<float>(std::max(1, window_w));
  const float py = window_y * static_cast<float>(output_h) / static_cast<float>(std::max(1, window_h));
  const ViewRect view = GetViewRect();
  return {px - static_cast<float>(view.x), static_cast<float>(view.h) - (py - static_cast<float>(view.y))};
}

bool SdlPlatform::PumpEvents(std::vector<PointerEvent>& events) {
  bool keep_running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        keep_running = false;
        break;
      // A phone about to put the app in the background may kill it there without a word: to
      // the game this is the focus going (the battle pauses, the run is saved).
      case SDL_APP_WILLENTERBACKGROUND:
        focused_ = false;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        focused_ = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        // Alt+Enter is the fullscreen switch, not an Enter the game answers.
        const bool enter =
            (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) == 0;
        if (event.key.repeat == 0) {
          key_presses_.push_back(key == SDLK_SPACE       ? Key::Space
                                 : enter                 ? Key::Return
                                 : key == SDLK_BACKSPACE ? Key::Backspace
                                 : key == SDLK_ESCAPE    ? kEscapeKey
                                                         : Key::Other);
        }
        // Escape is the back key the game answers (pause, or ask before quitting); the
        // window's close button quits.
        if (key == SDLK_BACKSPACE) {
          text_events_.push_back({TextEvent::Kind::Backspace, {}});
        } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) == 0) {
          text_events_.push_back({TextEvent::Kind::Submit, {}});
        } else if (event.key.repeat == 0 &&
                   (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0))) {
          // Once a press: a held key would flick the window in and out of fullscreen.
          ToggleFullscreen();
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focused_ = false;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          focused_ = true;
        } else if (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                   event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          if (!shown_) {
            shown_ = true;
            refit_frames_left_ = kRefitFrames;
          }
        } else if (event.window.event == SDL_WINDOWEVENT_MOVED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          NoteWindowedPlacement();
        }
        break;
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
          break;
        }
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        wheel_events_.push_back({WindowToView(static_cast<float>(x), static_cast<float>(y)),
                                 {event.wheel.preciseX * flip, event.wheel.preciseY * flip}});
        break;
      }
      case SDL_TEXTINPUT:
        text_events_.push_back({TextEvent::Kind::Text, event.text.text});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
          events.push_back(
              {event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
               WindowToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), false});
        }
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
          events.push_back(
              {PointerEvent::Kind::Move, 0,
               WindowToView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), false});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int window_w = 1;
        int window_h = 1;
        SDL_GetWindowSize(window_, &window_w, &window_h);
        const PointerEvent::Kind kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                        : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                     : PointerEvent::Kind::Move;
        // Finger ids are 64-bit and arbitrary; fold them into small positive numbers.
        const int finger = 1 + static_cast<int>(static_cast<Uint64>(event.tfinger.fingerId) % 1000003);
        events.push_back({kind, finger,
                          WindowToView(event.tfinger.x * static_cast<float>(window_w),
                                       event.tfinger.y * static_cast<float>(window_h)),
                          true});
        break;
      }
      default:
        break;
    }
  }
  RefitToDecorations();
  // A move asked for just after the window is shown can be lost (X without a window manager):
  // asked again until it holds.
  KeepCoveringDisplay();
  return keep_running;
}

void SdlPlatform::RefitToDecorations() {
  if (offscreen_ || !shown_ || refit_frames_left_ <= 0 || IsFullscreen()) {
    return;
  }
  --refit_frames_left_;
  const WindowBorders borders = AskBorders(window_);
  if (borders == fit_borders_) {
    return;
  }
  fit_borders_ = borders;
  const WindowPlacement place = FitWindow(fit_area_, borders, fit_request_);
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const PixelSize size = WindowSize();
  if (place != WindowPlacement{x, y, size.w, size.h}) {
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
  }
  windowed_ = place;
  LogFit("window refitted to its decorations:", place, fit_area_, borders);
}

void SdlPlatform::NoteWindowedPlacement() {
  // A maximized window keeps the size it goes back to; that is the one to remember.
  if (offscreen_ || IsFullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) {
    return;
  }
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlPlatform::TakeTextEvents(std::vector<TextEvent>& events) {
  events.insert(events.end(), text_events_.begin(), text_events_.end());
  text_events_.clear();
}

void SdlPlatform::TakeWheelEvents(std::vector<WheelEvent>& events) {
  events.insert(events.end(), wheel_events_.begin(), wheel_events_.end());
  wheel_events_.clear();
}

void SdlPlatform::TakeKeyPresses(std::vector<Key>& keys) {
  keys.insert(keys.end(), key_presses_.begin(), key_presses_.end());
  key_presses_.clear();
}

double SdlPlatform::NowSeconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

namespace {
Uint8 ToByte(float component) {
  return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void SdlPlatform::BeginFrame(Color clear_color) {
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const ViewRect view = GetViewRect();
  const SDL_Rect rect{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(renderer_, ToByte(clear_color.r), ToByte(clear_color.g), ToByte(clear_color.b), 255);
  SDL_RenderFillRect(renderer_, &rect);
}

void SdlPlatform::Present() {
  // A frame kept unpainted (offscreen, nobody read it) has nothing new to show.
  bool unpainted = false;
  for (SdlRenderBackend* backend : backends_) {
    unpainted = backend->DropKeptFrame() || unpainted;
  }
  if (!unpainted) {
    SDL_RenderPresent(renderer_);
  }
}

bool SdlPlatform::IsFullscreen() const {
  return !offscreen_ &&
         (covering_display_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

PixelSize SdlPlatform::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.w, &size.h);
  return size;
}

void SdlPlatform::ToggleFullscreen() {
  if (offscreen_) {
    return;
  }
  if (IsFullscreen()) {
    LeaveFullscreen();
  } else {
    EnterFullscreen();
  }
}

void SdlPlatform::EnterFullscreen() {
  NoteWindowedPlacement();
  if (WindowManagerDoesFullscreen(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Nobody would make the window fullscreen: SDL would take it to be the display's size while
  // it stays as it was, and the view, centred for the display, would fall outside it. The
  // window covers the display instead; the view is letterboxed in it as in any other.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) {
    Log::Warning(std::string("fullscreen: the display's size is not known (") + SDL_GetError() + ")");
    return;
  }
  covering_display_ = true;
  cover_ = {bounds.x, bounds.y, bounds.w, bounds.h};
  SDL_SetWindowBordered(window_, SDL_FALSE);
  KeepCoveringDisplay();
  SDL_RaiseWindow(window_);
  Log::Info("fullscreen without a window manager: the window covers the display " + std::to_string(bounds.w) +
            "x" + std::to_string(bounds.h));
}

void SdlPlatform::KeepCoveringDisplay() {
  if (!covering_display_) {
    return;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const PixelSize size = WindowSize();
  if (WindowPlacement{x, y, size.w, size.h} != cover_) {
    SDL_SetWindowPosition(window_, cover_.x, cover_.y);
    SDL_SetWindowSize(window_, cover_.w, cover_.h);
  }
}

void SdlPlatform::LeaveFullscreen() {
  if (covering_display_) {
    covering_display_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
  }
  // Back to the windowed size and place, told to SDL too: where nothing made the window
  // fullscreen, SDL would go on believing it has the display's size.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  // The decorations come back: fit the window to them as when it opened.
  fit_request_ = {{windowed_.w, windowed_.h}, WindowPoint{windowed_.x, windowed_.y}, true};
  fit_borders_ = {};
  refit_frames_left_ = kRefitFrames;
}

void SdlPlatform::AddRenderBackend(SdlRenderBackend* backend) { backends_.push_back(backend); }

void SdlPlatform::RemoveRenderBackend(SdlRenderBackend* backend) { std::erase(backends_, backend); }

namespace {

// The window's own pixels when the software renderer paints straight into them at scale 1 with
// nothing queued elsewhere: a screenshot can then be written from them a row at a time.
SDL_Surface* SoftwareWindowPixels(SDL_Window* window, SDL_Renderer* renderer, const SDL_Rect& area) {
  SDL_RendererInfo info;
  if (window == nullptr || renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      (info.flags & SDL_RENDERER_SOFTWARE) == 0 || SDL_GetRenderTarget(renderer) != nullptr) {
    return nullptr;
  }
  float scale_x = 0;
  float scale_y = 0;
  SDL_RenderGetScale(renderer, &scale_x, &scale_y);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer, &output_w, &output_h);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->format == nullptr || scale_x != 1.0f || scale_y != 1.0f ||
      viewport.x != 0 || viewport.y != 0 || surface->w != output_w || surface->h != output_h ||
      SDL_BYTEORDER != SDL_LIL_ENDIAN ||
      (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
       surface->format->format != SDL_PIXELFORMAT_ARGB8888) ||
      area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 || area.x + area.w > surface->w ||
      area.y + area.h > surface->h) {
    return nullptr;
  }
  return surface;
}

// `area` of `surface` (RGB888 or ARGB8888) as an RGBA PNG, through `row` (area.w * 4 bytes),
// with the bytes SDL_RenderReadPixels gives: alpha 255 where the surface keeps none. libpng
// reports failures by a long jump, so nothing here has a destructor.
bool WritePngRows(const char* path, const SDL_Surface& surface, const SDL_Rect& area, std::uint8_t* row) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(file);
    return false;
  }
  // NOLINTNEXTLINE(cert-err52-cpp): libpng's way of failing; no C++ object lives across it
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  // Unfiltered rows at zlib's fastest level: a fifth of the instructions of libpng's default
  // (every filter tried on every row, then level 6), for files 12 to 15 % larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(area.w), static_cast<png_uint_32>(area.h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const bool has_alpha = surface.format->format == SDL_PIXELFORMAT_ARGB8888;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const auto* source = static_cast<const std::uint8_t*>(surface.pixels) +
                         static_cast<std::ptrdiff_t>(y) * surface.pitch +
                         static_cast<std::ptrdiff_t>(area.x) * 4;
    for (std::size_t x = 0; x < static_cast<std::size_t>(area.w); ++x) {
      // In memory a pixel is b, g, r, then alpha or a spare byte.
      row[x * 4] = source[x * 4 + 2];
      row[x * 4 + 1] = source[x * 4 + 1];
      row[x * 4 + 2] = source[x * 4];
      row[x * 4 + 3] = has_alpha ? source[x * 4 + 3] : 255;
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  const ViewRect view = GetViewRect();
  const SDL_Rect area{view.x, view.y, view.w, view.h};
  for (SdlRenderBackend* backend : backends_) {
    backend->PaintKeptFrame();  // the frame asked for may not be painted yet
  }
  SDL_RenderFlush(renderer_);
  if (SDL_Surface* pixels = SoftwareWindowPixels(window_, renderer_, area)) {
    // Headless screenshots: no second copy of the whole picture, which was the largest
    // allocation of such a run.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(area.w) * 4);
    const bool locked = !SDL_MUSTLOCK(pixels) || SDL_LockSurface(pixels) == 0;
    const bool saved = locked && WritePngRows(path.c_str(), *pixels, area, row.data());
    if (locked && SDL_MUSTLOCK(pixels)) {
      SDL_UnlockSurface(pixels);
    }
    if (!saved) {
      Log::Error("screenshot: cannot write " + path);
    }
    return saved;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("screenshot: ") + SDL_GetError());
    return false;
  }
  const bool read =
      SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  const bool saved = read && IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved) {
    Log::Error("screenshot: cannot write " + path + ": " + SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace engine
