#pragma once
// Where a desktop window goes and how large it is, worked out from numbers alone: the screen's
// usable area, the window manager's decorations and what the player last left or asked for.
// The SDL backend asks again once the window is mapped (decorations are known only then) and
// refits with the same rules.

#include <optional>

namespace engine {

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

// A window's client area on the desktop, in points: its top left corner and its size.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const WindowPlacement&) const = default;
};
// What the window manager draws around the client area (title bar on top), in points.
struct WindowBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  bool operator==(const WindowBorders&) const = default;
};
// The part of a display that windows may cover (without panels and docks), in desktop points.
struct UsableArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const UsableArea&) const = default;
};
struct WindowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPoint&) const = default;
};

// The smallest client area a window gets, whatever the screen.
inline constexpr PixelSize kSmallestWindow{90, 160};

struct WindowRequest {
  // The client area's size; zero: the largest 9:16 window the area holds with its decorations.
  PixelSize size;
  // Where the client area's top left corner was; none: centred.
  std::optional<WindowPoint> place;
  // A remembered window shrinks, keeping its shape, until it fits the area with its
  // decorations, and moves in until it is whole on screen: it may come from a larger screen.
  // A size asked for on the command line is kept as asked (its title bar still on screen).
  bool shrink_to_fit = true;
};

// The window's client area in `area` with `borders` around it, as `request` asks.
WindowPlacement FitWindow(UsableArea area, WindowBorders borders, const WindowRequest& request);

}  // namespace engine
