#include "engine/core/random.h"

#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

struct Generator {
  std::uint64_t seed = 0x746f726368666c6cULL;
  std::mt19937_64 engine{seed};
};

Generator& Global() {
  static Generator generator;
  return generator;
}

// Unbiased draw from [0, bound) by rejection; std's distributions differ between libraries,
// and a seeded game must replay the same everywhere.
std::uint64_t Below(std::uint64_t bound) {
  auto& engine = Global().engine;
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t draw = 0;
  do {
    draw = engine();
  } while (draw >= limit);
  return draw % bound;
}

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  Global().seed = seed;
  Global().engine.seed(seed);
}

std::uint64_t Random::Seed() { return Global().seed; }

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
