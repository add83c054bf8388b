// A new world is a new game: the managers, pools, listeners and the generator of one run are
// gone with its world, and nothing is reset by hand in between.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/core/base_manager.h"
#include "game/core/ins_manager.h"
#include "game/core/mono_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/core/singleton_mono.h"

using namespace torchfall;

namespace {

// Counts managers made across runs, so it has to outlive every run's state.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): must outlive the runs it counts
int g_made = 0;

class RunManager : public BaseManager<RunManager> {
 public:
  RunManager() { ++g_made; }
  int moves = 0;
};

class PlacedSingleton : public SingletonMono<PlacedSingleton> {
  ENGINE_COMPONENT(PlacedSingleton)

 public:
  PlacedSingleton() = default;
};

struct Ticker {
  int ticks = 0;
  void Tick() { ++ticks; }
};

TEST(RunState, EveryNewWorldStartsANewGame) {
  const std::uint64_t default_seed = [] {
    engine::World first;
    return engine::Random::Seed();
  }();
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    g_made = 0;
    engine::World world;
    engine::FrameLoop loop(world);
    EXPECT_EQ(RunManager::GetInstance()->moves, 0);
    EXPECT_EQ(g_made, 1) << "each run makes its own manager";
    EXPECT_EQ(PlacedSingleton::GetInstance(), nullptr);
    EXPECT_TRUE(torchfall::InsManager::PoolIns().empty());
    EXPECT_EQ(SceneLoadManager::MainStartVolume(), 0);
    EXPECT_TRUE(torchfall::SceneLoadManager::CallBackAction().Empty());
    EXPECT_EQ(engine::Random::Seed(), default_seed);
    EXPECT_EQ(engine::Random::GetState().draws, 0u);

    // The hub of this run works: its controller is this world's, so a listener runs.
    Ticker ticker;
    MonoMgr::GetInstance()->AddUpdateListener({&ticker, &Ticker::Tick});
    loop.RunFrame(0.016f);
    EXPECT_EQ(ticker.ticks, 1);
    MonoMgr::GetInstance()->RemoveUpdateListener({&ticker, &Ticker::Tick});

    // Leave something of everything behind for the next run to not find.
    RunManager::GetInstance()->moves = 7;
    engine::GameObject::Create("placed")->AddComponent<PlacedSingleton>();
    engine::GameObject* prototype = engine::GameObject::Create("Damage");
    InsManager::GetInstance()->DisGameObject(prototype,
                                             InsManager::GetInstance()->InsGameObject(prototype, nullptr));
    SceneLoadManager::MainStartVolume() = 0.7f;
    SceneLoadManager::CallBackAction() += [] {};
    engine::Random::SetSeed(static_cast<std::uint64_t>(run) + 5);
    engine::Random::Value();
  }
}

TEST(MonoMgr, KeepsEveryListenerWhenItsControllerIsDestroyed) {
  engine::World world;
  engine::FrameLoop loop(world);
  torchfall::MonoMgr* hub = MonoMgr::GetInstance();
  EXPECT_EQ(hub->controller->gameObject()->scene(), world.GetKeepAcrossLoadsScene())
      << "kept across loads from its making, not only from its first frame";

  Ticker before;
  Ticker after;
  hub->AddUpdateListener({&before, &Ticker::Tick});
  engine::DestroyImmediate(hub->controller->gameObject());
  hub->AddUpdateListener({&after, &Ticker::Tick});
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  EXPECT_EQ(before.ticks, 2) << "added before the controller went";
  EXPECT_EQ(after.ticks, 2) << "added while it was gone";
  ASSERT_TRUE(hub->controller);
  EXPECT_EQ(hub->controller->gameObject()->GetName(), "MonoController");

  // A controller that is only due to go hands over at once and calls nothing twice meanwhile.
  engine::Destroy(hub->controller->gameObject(), 1.0f);
  hub->RemoveUpdateListener({&after, &Ticker::Tick});
  loop.RunFrame(0.016f);
  EXPECT_EQ(before.ticks, 3);
  EXPECT_EQ(after.ticks, 2);
}

TEST(InsManager, NeverHandsOutACopyDueToBeDestroyedLater) {
  engine::World world;
  engine::FrameLoop loop(world);
  engine::GameObject* prototype = engine::GameObject::Create("Damage");
  torchfall::InsManager* ins = InsManager::GetInstance();
  engine::GameObject* spare = ins->InsGameObject(prototype, nullptr);
  ins->DisGameObject(prototype, spare);
  engine::Destroy(spare, 1.0f);
  engine::GameObject* taken = ins->InsGameObject(prototype, nullptr);
  EXPECT_NE(taken, spare);
  const engine::Ref<engine::GameObject> kept = taken;
  loop.Advance(1.2f);
  EXPECT_TRUE(kept) << "what the pool handed out outlives the delayed destroy";
}

}  // namespace
