// Where the desktop window opens: the largest 9:16 client area that fits the display's usable
// area with its decorations, centred there, or the size the player asked for.

#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_platform.h"

namespace engine {
namespace {

TEST(WindowPlacement, FitsTheUsableAreaWithItsDecorations) {
  struct Case {
    const char* name;
    UsableArea area;
    WindowBorders borders;
    PixelSize requested;
    WindowPlacement expected;
  };
  const Case cases[] = {
      // The laptop screen the fixed 540 x 960 window hung off.
      {"1366x768, no decorations", {0, 0, 1366, 768}, {}, {}, {467, 0, 432, 768}},
      {"1366x768 under a 32 px panel with a 37 px title bar",
       {0, 32, 1366, 736},
       {37, 1, 1, 1},
       {},
       {487, 69, 392, 698}},
      {"full HD", {0, 0, 1920, 1080}, {}, {}, {656, 0, 607, 1080}},
      {"a portrait phone screen is width-bound", {0, 0, 1080, 2400}, {}, {}, {0, 240, 1080, 1920}},
      {"a second display to the right", {1920, 0, 1366, 768}, {}, {}, {2387, 0, 432, 768}},
      {"asked size, centred", {0, 0, 1366, 768}, {}, {270, 480}, {548, 144, 270, 480}},
      {"asked size larger than the area keeps the title bar on screen",
       {0, 24, 1366, 744},
       {30, 0, 0, 0},
       {540, 960},
       {413, 54, 540, 960}},
      {"an area too small for anything gets the smallest window", {0, 0, 50, 50}, {}, {}, {0, 0, 90, 160}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceWindow(c.area, c.borders, c.requested), c.expected)
        << c.name << ": got " << PlaceWindow(c.area, c.borders, c.requested).x << ","
        << PlaceWindow(c.area, c.borders, c.requested).y << " "
        << PlaceWindow(c.area, c.borders, c.requested).w << "x"
        << PlaceWindow(c.area, c.borders, c.requested).h;
  }
}

TEST(WindowPlacement, LargestFitKeepsTheAspectAndStaysInside) {
  struct Case {
    const char* name;
    int w, h;
    PixelSize expected;
  };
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
