// Instantiating a 50-object template against building the same tree by hand with
// GameObject::Create and AddComponent. Copying should cost about what building costs. Each
// iteration also destroys what it made (the same work on both sides): pausing the timer for
// it costs more than it measures and makes the ratio jump from run to run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/ratio_reporter.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

class Payload : public engine::Component {
  ENGINE_COMPONENT(Payload)

 public:
  Payload() = default;
  int value = 0;
  engine::Ref<engine::GameObject> sibling;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("value", &Payload::value));
    v(engine::Field("sibling", &Payload::sibling));
  }
};

constexpr int kColumns = 7;
constexpr int kCellsPerColumn = 6;  // 1 + 7 + 42 = 50 objects

// Builds root / column_i / cell_j, each with a Payload pointing at its parent.
engine::GameObject* BuildByHand() {
  engine::GameObject* root = engine::GameObject::Create("Board");
  root->AddComponent<Payload>();
  for (int c = 0; c < kColumns; ++c) {
    engine::GameObject* column = engine::GameObject::Create("Column", root);
    column->AddComponent<Payload>()->sibling = root;
    for (int r = 0; r < kCellsPerColumn; ++r) {
      engine::GameObject* cell = engine::GameObject::Create("Cell", column);
      cell->transform()->SetLocalPosition({static_cast<float>(c), static_cast<float>(r), 0});
      cell->AddComponent<Payload>()->sibling = column;
    }
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  engine::World world;
  engine::GameObject* prototype = BuildByHand();
  for (auto _ : state) {
    engine::GameObject* copy = engine::Instantiate(*prototype);
    benchmark::DoNotOptimize(copy);
    engine::DestroyImmediate(copy);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_InstantiateTemplate);

void BM_BuildByHand(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    engine::GameObject* built = BuildByHand();
    benchmark::DoNotOptimize(built);
    engine::DestroyImmediate(built);
  }
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_BuildByHand);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv, {{"BM_InstantiateTemplate", "BM_BuildByHand", "instantiate / build by hand (50 objects)"}});
}
