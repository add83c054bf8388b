#include "engine/core/random.h"

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "engine/core/run_state.h"

namespace engine {
namespace {

constexpr std::uint64_t kDefaultSeed = 0x746f726368666c6cULL;

// The 64-bit Mersenne twister: its sequence is fixed by the C++ standard, so a seed and a draw
// count name the same state with every standard library.
struct Generator {
  std::uint64_t seed = kDefaultSeed;
  std::uint64_t draws = 0;
  std::mt19937_64 engine{kDefaultSeed};

  std::uint64_t Next() {
    ++draws;
    return engine();
  }
};

Generator& Run() { return RunState::Local<Generator>(); }

// Unbiased draw from [0, bound) by rejection; std's distributions differ between libraries,
// and a seeded game must replay the same everywhere.
std::uint64_t Below(std::uint64_t bound) {
  Generator& generator = Run();
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t draw = 0;
  do {
    draw = generator.Next();
  } while (draw >= limit);
  return draw % bound;
}

}  // namespace

void Random::SetSeed(std::uint64_t seed) { SetState({seed, 0, {}}); }

std::uint64_t Random::Seed() { return Run().seed; }

Random::State Random::GetState() {
  const Generator& generator = Run();
  State state{generator.seed, generator.draws, {}};
  std::ostringstream text;
  text << generator.engine;
  std::istringstream words(text.str());
  state.words.reserve(kStateWords);
  for (std::uint64_t word = 0; words >> word;) {
    state.words.push_back(word);
  }
  return state;
}

bool Random::SetState(const State& state) {
  if (!StateWordsFit(state.words.size())) {
    return false;
  }
  std::mt19937_64 engine{state.seed};
  if (state.words.empty()) {
    engine.discard(state.draws);
  } else {
    std::ostringstream text;
    for (const std::uint64_t word : state.words) {
      text << word << ' ';
    }
    std::istringstream words(text.str());
    words >> engine;
    if (words.fail()) {
      return false;
    }
  }
  Generator& generator = Run();
  generator.seed = state.seed;
  generator.engine = engine;
  generator.draws = state.draws;
  return true;
}

int Random::Range(int min, int max) {
  if (max <= min) {
    return min;
  }
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
  // 2^24 + 1 equally likely steps from 0 to 1 inclusive.
  constexpr std::uint64_t kSteps = (1ULL << 24) + 1;
  return static_cast<float>(static_cast<double>(Below(kSteps)) / static_cast<double>(kSteps - 1));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int TruncateTowardZero(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace engine
