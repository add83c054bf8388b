// The main() of every unit and end-to-end test program: no display, no sound device, the
// source folder known, and leaks inside system libraries (driver and font caches) ignored.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// LeakSanitizer reads its options before main(); the suppressions live in one file.
extern "C" const char* __lsan_default_options() {  // NOLINT(bugprone-reserved-identifier)
  return "suppressions=" TORCHFALL_SOURCE_DIR "/tools/sanitizers/lsan.supp:print_suppressions=0";
}

int main(int argc, char** argv) {
  // Set only what the caller did not choose, so a developer can still run a test on screen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("TORCHFALL_SOURCE_DIR", TORCHFALL_SOURCE_DIR, 0);
  // Every scratch folder a test makes (fresh data folders, asset roots, saved runs) lands in one
  // folder of this process, removed at the end, so test runs do not pile up in /tmp.
  std::string scratch = (std::filesystem::temp_directory_path() / "torchfall-test-XXXXXX").string();
  const bool madeScratch = mkdtemp(scratch.data()) != nullptr;
  if (madeScratch) {
    setenv("TMPDIR", scratch.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  if (madeScratch) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  return status;
}
