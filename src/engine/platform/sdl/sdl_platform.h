#pragma once
// The desktop and phone backend: one SDL window that keeps at least a portrait 9:16 view by
// letterboxing (taller windows are filled), renders at the true pixel size on high-DPI screens, turns mouse
// and touch into pointer events (a touch never arrives twice as a synthesized mouse event), and toggles
// fullscreen on F11 and Alt+Enter.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/window_fit.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct SdlPlatformOptions {
  std::string title = "Torchfall";
  // The window's size in points. Zero: the largest 9:16 window that fits the display's usable
  // area with its decorations (540 x 960 offscreen).
  int width = 0;
  int height = 0;
  // Where the client area's top left corner was last time; none: centred in the usable area.
  std::optional<WindowPoint> place;
  // The size and place were remembered from an earlier run, maybe on a larger screen: they
  // shrink and move in to fit this one (FitWindow). A size the command line asks for is kept.
  bool remembered = false;
  bool vsync = true;
  // Opens fullscreen on the desktop's resolution (not offscreen).
  bool fullscreen = false;
  // Offscreen: SDL's offscreen video driver and the software renderer (headless screenshots).
  bool offscreen = false;
};

class SdlPlatform final : public Platform {
 public:
  // Null (with `error` set) when no display can be opened.
  static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options, std::string& error);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  [[nodiscard]] Vector2 GetScreenSize() const override;
  bool PumpEvents(std::vector<PointerEvent>& events) override;
  void TakeTextEvents(std::vector<TextEvent>& events) override;
  void TakeWheelEvents(std::vector<WheelEvent>& events) override;
  void TakeKeyPresses(std::vector<Key>& keys) override;
  [[nodiscard]] bool HasFocus() const override { return focused_; }
  [[nodiscard]] double NowSeconds() const override;
  // Shows the frame; offscreen, a frame left unpainted because nobody read it shows nothing.
  void Present() override;
  [[nodiscard]] bool IsHeadless() const override { return offscreen_; }
  [[nodiscard]] std::string Name() const override { return offscreen_ ? "sdl-offscreen" : "sdl"; }

  // Starts a frame: clears the window and the letterbox bars.
  void BeginFrame(Color clear_color);
  // Fullscreen on the window's display, the view letterboxed; without a window manager that
  // honours the request (a bare X server) the window itself is made to cover the display.
  void ToggleFullscreen();
  [[nodiscard]] bool IsFullscreen() const;
  // The window's client area in points (the screen's size while fullscreen).
  [[nodiscard]] PixelSize WindowSize() const;
  // The client area as it was when last windowed: what the next run opens (never the
  // fullscreen size).
  [[nodiscard]] WindowPlacement WindowedPlacement() const { return windowed_; }
  // Writes the rendered view (letterbox bars excluded) as PNG; false (with a log line) on
  // failure. Call it after the frame is rendered and before Present. A frame a backend kept
  // unpainted (SdlRenderBackend::SetPaintOnlyReadFrames) is painted first.
  bool SaveScreenshot(const std::string& path);

  // Backends drawing through this platform's renderer; their textures are released before the
  // renderer goes, whichever of platform and world ends first.
  void AddRenderBackend(class SdlRenderBackend* backend);
  void RemoveRenderBackend(class SdlRenderBackend* backend);

  [[nodiscard]] SDL_Window* NativeWindow() const { return window_; }
  [[nodiscard]] SDL_Renderer* NativeRenderer() const { return renderer_; }
  // The letterboxed view inside the drawable area, in output pixels (origin top left).
  struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  [[nodiscard]] ViewRect GetViewRect() const;

 private:
  SdlPlatform() = default;
  [[nodiscard]] Vector2 WindowToView(float window_x, float window_y) const;
  // Opens the window sized and placed on the display's usable area; false with `error`.
  bool OpenWindow(const SdlPlatformOptions& options, std::string& error);
  // Once the window is mapped the window manager tells its decorations (until then SDL says
  // 0/0/0/0): for a few frames after it is shown, asks again and refits when they changed.
  void RefitToDecorations();
  // Keeps the windowed size and place up to date while the window is not fullscreen.
  void NoteWindowedPlacement();
  void EnterFullscreen();
  void LeaveFullscreen();
  void KeepCoveringDisplay();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<TextEvent> text_events_;
  std::vector<WheelEvent> wheel_events_;
  std::vector<Key> key_presses_;
  bool offscreen_ = false;
  bool focused_ = true;
  // What the window was fitted with, and how many more frames the decorations are asked for
  // (counting starts when the window is first shown).
  UsableArea fit_area_;
  WindowBorders fit_borders_;
  WindowRequest fit_request_;
  bool shown_ = false;
  int refit_frames_left_ = 0;
  WindowPlacement windowed_;
  // Fullscreen made by covering the display with the window, where no window manager does it.
  bool covering_display_ = false;
  WindowPlacement cover_;
  std::vector<class SdlRenderBackend*> backends_;
};

}  // namespace engine
