#include "engine/core/run_state.h"

#include <atomic>

namespace engine {
namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): which run is current is process-wide
RunState* g_current = nullptr;
}  // namespace

RunState::~RunState() { Clear(); }

void RunState::Clear() {
  // A slot's destructor may make or reach another slot: drop one at a time.
  while (!made_.empty()) {
    auto [key, last] = std::move(made_.back());
    made_.pop_back();
    by_key_[key] = nullptr;
    last.reset();
  }
  by_key_.clear();
}

RunState& RunState::Current() {
  if (g_current != nullptr) {
    return *g_current;
  }
  static RunState process;
  return process;
}

RunState* RunState::MakeCurrent(RunState* state) {
  RunState* previous = g_current;
  g_current = state;
  return previous;
}

std::size_t RunState::NextKey() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

}  // namespace engine
