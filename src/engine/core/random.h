#pragma once
// The random generator of the game, seedable for tests and replays (--seed). Each world (each
// game) has its own, starting from the same default seed; with no world, the process's own.
// Integer draws exclude the upper bound; real draws include both ends.

#include <cstdint>

namespace engine::Random {

void SetSeed(std::uint64_t seed);
[[nodiscard]] std::uint64_t Seed();

// Where the generator stands: its seed and how many raw numbers it has given since. A saved
// run stores it and a resumed run puts it back, and the draws go on exactly as they would have.
struct State {
  std::uint64_t seed = 0;
  std::uint64_t draws = 0;
  friend bool operator==(const State&, const State&) = default;
};
[[nodiscard]] State GetState();
void SetState(const State& state);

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
