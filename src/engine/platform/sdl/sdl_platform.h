#pragma once
// The desktop and phone backend: one SDL window that keeps at least a portrait 9:16 view by
// letterboxing (taller windows are filled), renders at the true pixel size on high-DPI screens, turns mouse
// and touch into pointer events (a touch never arrives twice as a synthesized mouse event), and toggles
// fullscreen on F11 and Alt+Enter.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct SdlPlatformOptions {
  std::string title = "Torchfall";
  // The window's size in points. Zero: the largest 9:16 window that fits the display's usable
  // area with its decorations (540 x 960 offscreen). Either way it opens centred in that area.
  int width = 0;
  int height = 0;
  bool vsync = true;
  // Opens fullscreen on the desktop's resolution (not offscreen).
  bool fullscreen = false;
  // Offscreen: SDL's offscreen video driver and the software renderer (headless screenshots).
  bool offscreen = false;
};

// The largest `aspect_w`:`aspect_h` size within `available_w` x `available_h` (0 x 0 when
// nothing fits).
struct PixelSize {
  int w = 0;
  int h = 0;
  bool operator==(const PixelSize&) const = default;
};
PixelSize LargestFit(int available_w, int available_h, int aspect_w, int aspect_h);

// The tallest view the game fills before it letterboxes top and bottom (9:22, past 21:9 phones).
inline constexpr long long kTallestViewWidth = 9;
inline constexpr long long kTallestViewHeight = 22;
// The game's view in an output of this size: the largest 9:16 rectangle when the output is
// wider than that, else the whole width and as much height as up to 9:22 allows.
PixelSize GameViewSize(int output_w, int output_h);

// Where a window of `size` (client area, points) goes in a usable area: centred with its
// decorations, and never with its title bar above or left of the area.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const WindowPlacement&) const = default;
};
struct WindowBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};
struct UsableArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
// `requested` zero: the largest portrait fit, at least 90 x 160.
WindowPlacement PlaceWindow(UsableArea area, WindowBorders borders, PixelSize requested, int aspect_w = 9,
                            int aspect_h = 16);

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
  void ToggleFullscreen();
  [[nodiscard]] bool IsFullscreen() const;
  // The window's client area in points (the screen's size while fullscreen).
  [[nodiscard]] PixelSize WindowSize() const;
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
  // Opens the window sized and centred on the display's usable area; false with `error`.
  bool OpenWindow(const SdlPlatformOptions& options, std::string& error);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<TextEvent> text_events_;
  std::vector<WheelEvent> wheel_events_;
  std::vector<Key> key_presses_;
  bool offscreen_ = false;
  bool focused_ = true;
  std::vector<class SdlRenderBackend*> backends_;
};

}  // namespace engine
