#pragma once
// Start-up timestamps for the start-up bench (bench/startup). Off unless the environment has
// TORCHFALL_STARTUP_LOG: then each moment is printed once to stderr as
//   startup: <event> <seconds> s frame <n>
// where seconds count from the launch time the variable holds (seconds since the epoch, as a
// launcher takes it just before starting us), or from the first call when it holds anything
// else. Events: first-frame-presented, title-interactive (the first frame presented with the
// title scene active and the loading panel dismissed), quit-begin (the frame loop has ended).

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace app {

class StartupLog {
 public:
  StartupLog() {
    if (const char* value = std::getenv("TORCHFALL_STARTUP_LOG"); value != nullptr) {
      const double launch = std::atof(value);
      origin_ = launch > 1e9 ? launch : EpochSeconds();
    }
  }
  [[nodiscard]] bool Enabled() const { return origin_ >= 0; }
  void Note(const char* event, long frame) const {
    if (Enabled()) {
      std::fprintf(stderr, "startup: %s %.6f s frame %ld\n", event, EpochSeconds() - origin_, frame);
    }
  }

 private:
  static double EpochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  double origin_ = -1;
};

}  // namespace app
