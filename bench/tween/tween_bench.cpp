// What the tween runner costs over the work it stands for: 10,000 live float tweens advanced
// one frame through the world's tween phase, against a plain loop that eases the same 10,000
// floats. Both run side by side here and the program ends with their ratio.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/ratio_reporter.h"
#include "engine/core/math.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

float DurationOf(int i) { return 0.5f + static_cast<float>(i % 10) * 0.1f; }

void BM_TweenRunner(benchmark::State& state) {
  engine::World world;
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) {
    float* value = &values[static_cast<std::size_t>(i)];
    engine::tween::To([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, DurationOf(i))
        ->SetLoops(-1)
        .SetEase(engine::Ease::OutQuad);
  }
  world.GetClock().delta_time = kFrame;
  for (auto _ : state) {
    world.NotifyServices(engine::FramePhase::Tweens);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenRunner);

// The same easing over the same floats, with nothing but the arithmetic.
void BM_PlainLoop(benchmark::State& state) {
  struct Plain {
    float from;
    float to;
    float elapsed;
    float duration;
  };
  std::vector<Plain> plain;
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) {
    plain.push_back({0.0f, 1.0f, 0.0f, DurationOf(i)});
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < plain.size(); ++i) {
      Plain& p = plain[i];
      p.elapsed += kFrame;
      if (p.elapsed > p.duration) {
        p.elapsed -= p.duration;
      }
      values[i] =
          engine::Lerp(p.from, p.to, engine::EaseValue(engine::Ease::OutQuad, p.elapsed / p.duration));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_TweenRunner", "BM_PlainLoop", "tween runner / plain loop (10000 floats, one frame)"}});
}
