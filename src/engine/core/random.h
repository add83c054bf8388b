#pragma once
// The one global random generator of the game, seedable for tests and replays (--seed).
// Integer draws exclude the upper bound; real draws include both ends.

#include <cstdint>

namespace engine::Random {

void SetSeed(std::uint64_t seed);
[[nodiscard]] std::uint64_t Seed();

// An integer in [min, max); min when max <= min.
int Range(int min, int max);
// A real in [min, max], both ends reachable.
float Range(float min, float max);
// A real in [0, 1].
float Value();

}  // namespace engine::Random

namespace engine {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundHalfToEven(double value);
// Drops the fraction: 2.9 -> 2, -2.9 -> -2.
int TruncateTowardZero(double value);

}  // namespace engine
