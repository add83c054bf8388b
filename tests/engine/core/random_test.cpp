/*
 * Checks the bounds, replay, saving and restoring of the engine's random generator, and two
 * rounding helpers. The generator is reached through static calls and belongs to the current run,
 * so a test that needs a known start seeds it before drawing. Whether a restore or a new run
 * worked is judged by the draws that follow: equal lists mean the generator stood at the same
 * point.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <set>
#include <vector>

#include "engine/core/run_state.h"

namespace {

TEST(Random, IntegerDrawsExcludeTheUpperBound) {
  engine::Random::SetSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    seen.insert(engine::Random::Range(3, 7));
  }
  // The fixed seed makes the result repeatable, and 2000 draws over four values leave no real
  // chance of missing one.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 2), 5);
}

TEST(Random, RealDrawsStayInsideBothEnds) {
  engine::Random::SetSeed(11);
  for (int i = 0; i < 2000; ++i) {
    const float v = engine::Random::Range(-1.0f, 2.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 2.0f);
  }
  EXPECT_EQ(engine::Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, TheSameSeedReplaysTheSameDraws) {
  auto draws = [] {
    std::vector<int> out;
    out.reserve(20);
    for (int i = 0; i < 20; ++i) {
      out.push_back(engine::Random::Range(0, 1000));
    }
    return out;
  };
  engine::Random::SetSeed(42);
  const auto first = draws();
  engine::Random::SetSeed(42);
  EXPECT_EQ(draws(), first);
}

// Advances the generator by count draws; the wide range makes it very unlikely that two different
// positions give equal lists.
std::vector<int> Draws(int count) {
  std::vector<int> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    out.push_back(engine::Random::Range(0, 1 << 30));
  }
  return out;
}

TEST(Random, ARestoredStateGoesOnExactlyWhereItWasRead) {
  engine::Random::SetSeed(1234);
  Draws(37);
  engine::Random::Value();  // a real draw in between, as the battle mixes them
  const engine::Random::State saved = engine::Random::GetState();
  // Read after the state was saved, so these are the draws a correct restore must give again.
  const std::vector<int> expected = Draws(50);

  engine::Random::SetSeed(99);  // somewhere else entirely
  Draws(5);
  engine::Random::SetState(saved);
  EXPECT_EQ(engine::Random::GetState(), saved);
  EXPECT_EQ(engine::Random::Seed(), 1234u);
  EXPECT_EQ(Draws(50), expected);
}

// The words put the generator back in a moment: the draw count is only carried along, so no
// count a file may hold makes the restore take longer.
TEST(Random, AStateWithItsWordsIsPutBackAtOnceWhateverItsCount) {
  engine::Random::SetSeed(77);
  Draws(3);
  engine::Random::State saved = engine::Random::GetState();
  ASSERT_TRUE(engine::Random::StateWordsFit(saved.words.size()));
  ASSERT_FALSE(saved.words.empty());
  const std::vector<int> expected = Draws(20);
  // Replaying 2^63 draws would never end, so a restore within the 0.1 second limit must come from
  // the words alone.
  saved.draws = std::uint64_t{1} << 63;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(engine::Random::SetState(saved));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.1);
  EXPECT_EQ(Draws(20), expected);

  engine::Random::State cut = saved;
  // A state with too few words must be refused as a whole, leaving the generator where it stood.
  cut.words.resize(5);
  const engine::Random::State before = engine::Random::GetState();
  EXPECT_FALSE(engine::Random::SetState(cut));
  EXPECT_EQ(engine::Random::GetState(), before);
}

// Each world makes its run current; a run of its own starts from the default seed, whatever an
// earlier run drew or seeded.
TEST(Random, EveryRunHasItsOwnGeneratorFromTheDefaultSeed) {
  const auto in_new_run = [](const auto& body) {
    engine::RunState run;
    // The previous run is kept and made current again before this one goes out of scope, or the
    // current run would point at a dead object.
    engine::RunState* previous = engine::RunState::MakeCurrent(&run);
    body();
    engine::RunState::MakeCurrent(previous);
  };
  std::vector<int> first;
  in_new_run([&first] { first = Draws(10); });
  // Seeds and draws in between, to show that nothing carries over into the third run.
  in_new_run([] {
    engine::Random::SetSeed(5);
    Draws(3);
  });
  std::vector<int> again;
  engine::Random::State state;
  in_new_run([&again, &state] {
    again = Draws(10);
    state = engine::Random::GetState();
  });
  EXPECT_EQ(again, first);
  EXPECT_EQ(state.draws, 10u);
}

TEST(Rounding, HalvesGoToEvenAndTruncationGoesTowardZero) {
  struct Case {
    double value;
    int to_even;
    int truncated;
  };
  // Ties tell the two apart from plain rounding: 2.5 goes down to 2 but 3.5 up to 4. For -2.9
  // rounding gives -3, while truncation drops the fraction and gives -2.
  const Case cases[] = {{2.5, 2, 2},  {3.5, 4, 3},    {-2.5, -2, -2}, {2.4999, 2, 2},
                        {2.51, 3, 2}, {-2.9, -3, -2}, {0.5, 0, 0},    {1.5, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::RoundHalfToEven(c.value), c.to_even) << c.value;
    EXPECT_EQ(engine::TruncateTowardZero(c.value), c.truncated) << c.value;
  }
}

}  // namespace
