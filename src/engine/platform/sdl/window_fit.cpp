#include "engine/platform/sdl/window_fit.h"

#include <algorithm>

namespace engine {

PixelSize LargestFit(int available_w, int available_h, int aspect_w, int aspect_h) {
  if (available_w <= 0 || available_h <= 0 || aspect_w <= 0 || aspect_h <= 0) {
    return {};
  }
  // 64-bit products: a display is never that large, but a caller's numbers might be.
  const long long w = available_w;
  const long long h = available_h;
  if (w * aspect_h > h * aspect_w) {
    return {static_cast<int>(h * aspect_w / aspect_h), available_h};
  }
  return {available_w, static_cast<int>(w * aspect_h / aspect_w)};
}

PixelSize GameViewSize(int output_w, int output_h) {
  if (output_w <= 0 || output_h <= 0) {
    return {};
  }
  const long long w = output_w;
  const long long h = output_h;
  // Wider than 9:16: the largest 9:16 rectangle, the rest is the letterbox.
  if (h * 9 <= w * 16) {
    return LargestFit(output_w, output_h, 9, 16);
  }
  // Taller (a 20:9 phone): all of it, up to the tallest shape the layout is made for.
  return {output_w, static_cast<int>(std::min(h, w * kTallestViewHeight / kTallestViewWidth))};
}

namespace {

PixelSize AtLeastSmallest(PixelSize size) {
  return {std::max(size.w, kSmallestWindow.w), std::max(size.h, kSmallestWindow.h)};
}

// One axis of a remembered place: as it was when the window is whole on screen there, else
// moved in, the title bar's side first when the window is larger than the room.
int MoveIn(int place, int size, int area_start, int area_size, int border_before, int border_after) {
  const int last = area_start + area_size - border_after - size;
  return std::max(std::min(place, last), area_start + border_before);
}

}  // namespace

WindowPlacement FitWindow(UsableArea area, WindowBorders borders, const WindowRequest& request) {
  const int room_w = area.w - borders.left - borders.right;
  const int room_h = area.h - borders.top - borders.bottom;
  PixelSize size = request.size;
  if (size.w <= 0 || size.h <= 0) {
    size = LargestFit(room_w, room_h, 9, 16);
    if (size.w < kSmallestWindow.w || size.h < kSmallestWindow.h) {
      size = kSmallestWindow;
    }
  } else if (request.shrink_to_fit && (size.w > room_w || size.h > room_h)) {
    // The same shape, smaller: a 9:16 window stays 9:16, and a wider or taller one keeps the
    // letterbox or the extra height the player gave it.
    size = AtLeastSmallest(LargestFit(room_w, room_h, size.w, size.h));
  }
  WindowPlacement placement{0, 0, size.w, size.h};
  placement.x = area.x + borders.left + std::max(0, (room_w - size.w) / 2);
  placement.y = area.y + borders.top + std::max(0, (room_h - size.h) / 2);
  if (request.place) {
    const WindowPoint place = *request.place;
    // A place on a display that is gone (nothing of the window would be in this area) says
    // nothing about this one: the window is centred.
    const bool overlaps =
        place.x - borders.left < area.x + area.w && place.x + size.w + borders.right > area.x &&
        place.y - borders.top < area.y + area.h && place.y + size.h + borders.bottom > area.y;
    if (overlaps) {
      placement.x = MoveIn(place.x, size.w, area.x, area.w, borders.left, borders.right);
      placement.y = MoveIn(place.y, size.h, area.y, area.h, borders.top, borders.bottom);
    }
  }
  return placement;
}

}  // namespace engine
