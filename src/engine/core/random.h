#pragma once
// The random generator of the game, seedable for tests and replays (--seed). Each world (each
// game) has its own, starting from the same default seed; with no world, the process's own.
// Integer draws exclude the upper bound; real draws include both ends.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::Random {

void SetSeed(std::uint64_t seed);
[[nodiscard]] std::uint64_t Seed();

// Where the generator stands: its seed, how many raw numbers it has given since, and its own
// words (the numbers of the 64-bit Mersenne twister's textual state: its 312 words, and the
// place in them when the standard library writes it too). A saved run stores it and a resumed
// run puts it back, and the draws go on exactly as they would have. Putting the words back takes
// the same short time whatever the count; a state without words is replayed from the seed,
// which takes a time that grows with the count.
inline constexpr std::size_t kStateWords = 312;
[[nodiscard]] constexpr bool StateWordsFit(std::size_t count) {
  return count == 0 || count == kStateWords || count == kStateWords + 1;
}
struct State {
  std::uint64_t seed = 0;
  std::uint64_t draws = 0;
  std::vector<std::uint64_t> words;
  friend bool operator==(const State&, const State&) = default;
};
[[nodiscard]] State GetState();
// False, and the generator as it was, when the words do not fit (StateWordsFit) or do not read.
bool SetState(const State& state);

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
