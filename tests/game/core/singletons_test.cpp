/*
 * Checks how shared instances come into being and go away. One kind is built by its base on first
 * request, one is a component that registers when added to an object, and one makes its own
 * GameObject, kept across scene loads. The hub and manager tests then drive frames by hand to see
 * that work handed to such an instance runs. All but the first test open an engine::World before
 * asking for an instance, and the frame loop is built on that world.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/core/base_manager.h"
#include "game/core/debug_mgr.h"
#include "game/core/mono_mgr.h"
#include "game/core/singleton_mono.h"

using namespace torchfall;

namespace {

// The manager is built by its base with no arguments, so its constructor can only count into
// something outside every instance.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): reached from a no-argument constructor
int g_constructions = 0;

class CountingManager : public BaseManager<CountingManager> {
 public:
  CountingManager() { ++g_constructions; }
};

class SceneManagerLike : public SingletonMono<SceneManagerLike> {
  ENGINE_COMPONENT(SceneManagerLike)

 public:
  SceneManagerLike() = default;
};

class AutoThing : public SingletonAutoMono<AutoThing> {
  ENGINE_COMPONENT(AutoThing)

 public:
  AutoThing() = default;
};

TEST(BaseManager, RunsTheConstructorOnce) {
  // The counter outlives a test, so it starts from zero here and the expected 1 covers only the
  // two requests below.
  g_constructions = 0;
  CountingManager* first = CountingManager::GetInstance();
  CountingManager* second = CountingManager::GetInstance();
  EXPECT_EQ(first, second);
  EXPECT_EQ(g_constructions, 1);
}

TEST(SingletonMono, IsNullBeforeOneExistsAndTheLastCreatedWins) {
  engine::World world;
  EXPECT_EQ(SceneManagerLike::GetInstance(), nullptr);
  auto* first = engine::GameObject::Create("a")->AddComponent<SceneManagerLike>();
  EXPECT_EQ(SceneManagerLike::GetInstance(), first);
  auto* second = engine::GameObject::Create("b")->AddComponent<SceneManagerLike>();
  EXPECT_EQ(SceneManagerLike::GetInstance(), second);
  EXPECT_TRUE(engine::Ref<SceneManagerLike>(first)) << "the earlier one stays alive";
  // The earlier component is still alive at this point, yet the instance becomes null: destroying
  // the newest one does not fall back to an older one.
  engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(SceneManagerLike::GetInstance(), nullptr) << "a destroyed instance reads as null";
}

TEST(SingletonAutoMono, BuildsItsOwnKeptObjectAndRebuildsItAfterDestruction) {
  engine::World world;
  AutoThing* first = AutoThing::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AutoThing::GetInstance(), first);
  EXPECT_EQ(first->gameObject()->GetName(), "AutoThing");
  EXPECT_EQ(first->gameObject()->scene(), world.GetKeepAcrossLoadsScene());
  // The id is copied out while the object lives, since first may not be followed after the
  // destroy. Comparing ids also holds if the new component lands at the old address.
  const int first_id = first->GetInstanceID();
  engine::DestroyImmediate(first->gameObject());
  AutoThing* second = AutoThing::GetInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), first_id);
  EXPECT_EQ(second->gameObject()->GetName(), "AutoThing");
}

TEST(SingletonAutoMono, IgnoresAComponentTheSceneAlreadyHad) {
  engine::World world;
  auto* placed = engine::GameObject::Create("placed")->AddComponent<AutoThing>();
  // GetInstance builds an object of its own instead of adopting a component that was added by
  // hand.
  EXPECT_NE(AutoThing::GetInstance(), placed);
}

TEST(DebugMgr, WritesInformationAndErrorLines) {
  engine::World world;
  // Capture begins before the first request for the manager, so the count of two also shows that
  // making it logs nothing.
  engine::LogCapture capture;
  DebugMgr::GetInstance()->Debug("信息");
  DebugMgr::GetInstance()->DebugError("错误");
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(capture.Lines()[0].text, "信息");
  EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Error);
  EXPECT_EQ(DebugMgr::GetInstance()->gameObject()->GetName(), "DebugMgr");
}

struct Ticker {
  int ticks = 0;
  void Tick() { ++ticks; }
};

TEST(MonoMgr, RunsListenersEveryFrameAndKeepsItsControllerAcrossLoads) {
  engine::World world;
  engine::FrameLoop loop(world);
  torchfall::MonoMgr* hub = MonoMgr::GetInstance();
  ASSERT_TRUE(hub->controller);
  EXPECT_EQ(hub->controller->gameObject()->GetName(), "MonoController");
  loop.RunFrame(0.016f);  // nothing listens yet: nothing happens
  EXPECT_EQ(hub->controller->gameObject()->scene(), world.GetKeepAcrossLoadsScene());

  Ticker ticker;
  hub->AddUpdateListener({&ticker, &Ticker::Tick});
  loop.RunFrame(0.016f);
  loop.RunFrame(0.016f);
  EXPECT_EQ(ticker.ticks, 2);
  // The listener is given as a newly built pair of object and method, so removal has to match by
  // value.
  hub->RemoveUpdateListener({&ticker, &Ticker::Tick});
  loop.RunFrame(0.016f);
  EXPECT_EQ(ticker.ticks, 2);

  engine::LogCapture capture;
  // An unknown routine name is no exception: the caller gets a handle that is not running, and one
  // line is logged.
  EXPECT_FALSE(hub->StartCoroutine("NoSuchRoutine").IsRunning());
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(MonoManager, InvokesItsActionOnPhysicsStepsOnceTheDropTimeHasPassed) {
  engine::World world;
  engine::FrameLoop loop(world);
  torchfall::MonoManager* manager = MonoManager::GetInstance();
  int calls = 0;
  manager->MonoAct = [&calls] { ++calls; };
  loop.RunFrame(0.1f);  // t = 0.1: not yet past 0.25
  EXPECT_EQ(calls, 0);
  loop.RunFrame(0.2f);  // t = 0.3
  // Time is now 0.1 + 0.2 = 0.3, past 0.25. The exact count is left open because it depends on how
  // many physics steps fit in the frame.
  EXPECT_GT(calls, 0);
}

}  // namespace
