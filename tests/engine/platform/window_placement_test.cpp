// Where the desktop window opens: the largest 9:16 client area that fits the display's usable
// area with its decorations, centred there; the size asked for on the command line; or the size
// and place the player left, shrunk and moved in to fit the screen of this start.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/sdl/window_fit.h"

namespace engine {
namespace {

std::string Show(const WindowPlacement& p) {
  return std::to_string(p.w) + "x" + std::to_string(p.h) + " at " + std::to_string(p.x) + "," +
         std::to_string(p.y);
}

// The whole window, decorations included, within the area.
bool WhollyInside(const WindowPlacement& p, UsableArea area, WindowBorders borders) {
  return p.x - borders.left >= area.x && p.y - borders.top >= area.y &&
         p.x + p.w + borders.right <= area.x + area.w && p.y + p.h + borders.bottom <= area.y + area.h;
}

TEST(WindowPlacement, FitsTheUsableAreaWithItsDecorations) {
  struct Case {
    const char* name;
    UsableArea area;
    WindowBorders borders;
    WindowRequest request;
    WindowPlacement expected;
  };
  // Asked for on the command line: kept as asked.
  const auto asked = [](int w, int h) { return WindowRequest{{w, h}, std::nullopt, false}; };
  // Left by the player last time.
  const auto remembered = [](int w, int h, std::optional<WindowPoint> place = std::nullopt) {
    return WindowRequest{{w, h}, place, true};
  };
  const Case cases[] = {
      // The laptop screen the fixed 540 x 960 window hung off.
      {"1366x768, no decorations", {0, 0, 1366, 768}, {}, {}, {467, 0, 432, 768}},
      {"1366x768 under a 32 px panel with a 37 px title bar",
       {0, 32, 1366, 736},
       {37, 1, 1, 1},
       {},
       {487, 69, 392, 698}},
      // What openbox reports once the window is mapped: before, SDL said 0/0/0/0 and the
      // 432 x 768 window's frame ran 25 px below the screen.
      {"1366x768 with openbox's decorations, asked once mapped",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       {},
       {474, 20, 417, 743}},
      {"full HD", {0, 0, 1920, 1080}, {}, {}, {656, 0, 607, 1080}},
      {"a portrait phone screen is width-bound", {0, 0, 1080, 2400}, {}, {}, {0, 240, 1080, 1920}},
      {"a second display to the right", {1920, 0, 1366, 768}, {}, {}, {2387, 0, 432, 768}},
      {"asked size, centred", {0, 0, 1366, 768}, {}, asked(270, 480), {548, 144, 270, 480}},
      {"asked size larger than the area keeps the title bar on screen",
       {0, 24, 1366, 744},
       {30, 0, 0, 0},
       asked(540, 960),
       {413, 54, 540, 960}},
      {"an area too small for anything gets the smallest window", {0, 0, 50, 50}, {}, {}, {0, 0, 90, 160}},
      // Remembered on a 1080 x 1920 screen, opened on a 1366 x 768 one: it shrinks, still 9:16.
      {"a size remembered on a tall screen shrinks to a smaller one",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(1080, 1920),
       {474, 20, 417, 743}},
      {"and its place there moves in with it",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(1080, 1920, WindowPoint{0, 0}),
       {1, 20, 417, 743}},
      {"a remembered wide window keeps its shape as it shrinks",
       {0, 0, 1366, 768},
       {},
       remembered(1600, 1200),
       {171, 0, 1024, 768}},
      {"a remembered size that fits is kept",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(360, 640),
       {503, 71, 360, 640}},
      {"a remembered place that fits is kept",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(360, 640, WindowPoint{100, 50}),
       {100, 50, 360, 640}},
      {"a place partly off the right edge moves in",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(360, 640, WindowPoint{1200, 50}),
       {1005, 50, 360, 640}},
      {"a place with its title bar above the area moves down",
       {0, 32, 1366, 736},
       {20, 1, 5, 1},
       remembered(360, 640, WindowPoint{100, 10}),
       {100, 52, 360, 640}},
      {"a place on a display that is gone is centred",
       {0, 0, 1366, 768},
       {20, 1, 5, 1},
       remembered(360, 640, WindowPoint{2500, 300}),
       {503, 71, 360, 640}},
      {"a remembered size too large even for the smallest window stops there",
       {0, 0, 50, 50},
       {},
       remembered(540, 960),
       {0, 0, 90, 160}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = FitWindow(c.area, c.borders, c.request);
    EXPECT_EQ(got, c.expected) << c.name << ": got " << Show(got);
    if (c.request.shrink_to_fit && c.area.w >= 200) {
      EXPECT_TRUE(WhollyInside(got, c.area, c.borders)) << c.name << ": " << Show(got);
    }
  }
}

TEST(WindowPlacement, AShrunkWindowKeepsItsShape) {
  // 9:16 stays 9:16 within a pixel, however large the screen it came from.
  for (const PixelSize remembered : {PixelSize{1080, 1920}, PixelSize{2160, 3840}, PixelSize{900, 1600}}) {
    const WindowPlacement got = FitWindow({0, 0, 1366, 768}, {30, 2, 4, 2}, {remembered, std::nullopt, true});
    EXPECT_LE(got.h + 34, 768) << Show(got);
    EXPECT_NEAR(static_cast<double>(got.w) / got.h, 9.0 / 16.0, 1.0 / got.h) << Show(got);
  }
}

TEST(WindowPlacement, LargestFitKeepsTheAspectAndStaysInside) {
  struct Case {
    const char* name;
    int w, h;
    PixelSize expected;
  };
  // A side of zero or less gives an empty size, with no minimum applied here as there is in
  // PlaceWindow. In the huge case 2000000000 * 9 does not fit in 32 bits, so the product needs a
  // wider type.
  const Case cases[] = {
      {"exact 9:16", 540, 960, {540, 960}},
      {"wide", 1366, 768, {432, 768}},
      {"tall", 1080, 2400, {1080, 1920}},
      {"nothing", 0, 768, {0, 0}},
      {"negative", -5, 100, {0, 0}},
      {"huge, no overflow", 2000000000, 2000000000, {1125000000, 2000000000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LargestFit(c.w, c.h, 9, 16), c.expected) << c.name;
  }
}

TEST(WindowPlacement, TheGameViewFillsTallWindowsAndLetterboxesWideOnes) {
  struct Case {
    const char* name;
    int w, h;
    PixelSize expected;
  };
  const Case cases[] = {
      {"exact 9:16", 540, 960, {540, 960}},
      {"wide: 9:16 in the middle", 1366, 768, {432, 768}},
      {"a 20:9 phone fills", 1080, 2400, {1080, 2400}},
      {"a 21:9 phone fills", 1080, 2520, {1080, 2520}},
      {"taller than 9:22 stops there", 900, 3000, {900, 2200}},
      {"nothing", 0, 768, {0, 0}},
      {"huge, no overflow", 2000000000, 2000000000, {1125000000, 2000000000}},
      {"huge and tall, no overflow", 1000000000, 2100000000, {1000000000, 2100000000}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameViewSize(c.w, c.h), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace engine
