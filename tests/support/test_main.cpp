// The main() of every unit and end-to-end test program: no display, no sound device, the
// source folder known, and leaks inside system libraries (driver and font caches) ignored.

#include <gtest/gtest.h>

#include <cstdlib>

// LeakSanitizer reads its options before main(); the suppressions live in one file.
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "suppressions=" TORCHFALL_SOURCE_DIR "/tools/sanitizers/lsan.supp:print_suppressions=0";
}

int main(int argc, char** argv) {
  // Set only what the caller did not choose, so a developer can still run a test on screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TORCHFALL_SOURCE_DIR", TORCHFALL_SOURCE_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
