/*
 * Writes a build list and three small scenes into a temporary asset root, then loads them by build
 * index, by name and in the background. The tests compare the active scene, its root names, the
 * log and two hook counters with what each load should leave behind. Frames matter throughout:
 * replaced objects go at the end of a frame, and a background load moves forward as frames run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_fixture.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace {

using engine::GameObject;

// How many creation and destruction hooks ran in this run.
struct HookCounts {
  int awoken = 0;
  int destroyed = 0;
};

// Looks the counters up in the current run's state on each call, so the hooks and the test body
// share one set without a global that would carry counts into the next test.
HookCounts& Counts() { return engine::RunState::Local<HookCounts>(); }

// Counts its creation and destruction hooks.
class Hooks : public engine::Component {
  ENGINE_COMPONENT(Hooks)

 public:
  Hooks() = default;

 protected:
  void Awake() override { ++Counts().awoken; }
  void OnDestroy() override { ++Counts().destroyed; }
};

class ScenesTest : public ::testing::Test {
 protected:
  // Hooks must be registered beside the engine's asset components, because the scene files below
  // refer to it by the type string "Hooks".
  static std::shared_ptr<const engine::ComponentRegistry> MakeRegistry() {
    auto registry = std::make_shared<engine::ComponentRegistry>();
    engine::RegisterAssetComponents(*registry);
    registry->Add<Hooks>();
    return registry;
  }
  void SetUp() override {
    // The position in this list is the build index the tests use: Boot is 0, Title is 1 and Battle
    // is 2.
    assets_.Write("Scenes/BuildSettings.json",
                  R"({"scenes": ["Scenes/Boot", "Scenes/Title", "Scenes/Battle"]})");
    assets_.Write("Scenes/Boot.json",
                  R"({"objects": [{"name": "Booter", "components": [{"type": "Hooks"}]}]})");
    assets_.Write("Scenes/Title.json",
                  R"({"name": "Title", "objects": [{"name": "Logo", "components": [{"type": "Hooks"}]},
                                                   {"name": "Start"}]})");
    // No name is given here, yet the tests expect the scene to be called Battle, which is the last
    // part of its path.
    assets_.Write("Scenes/Battle.json", R"({"objects": [{"name": "Board"}]})");
  }
  // Members are built in this order and destroyed in reverse, so the registry is installed before
  // the world exists and outlasts it.
  engine::Installation<const engine::ComponentRegistry> registry_{MakeRegistry()};
  engine::World world_;
  test_assets::TempAssetRoot assets_;
  engine::FrameLoop loop_{world_};
};

std::vector<std::string> RootNames(engine::Scene* scene) {
  std::vector<std::string> names;
  for (GameObject* root : scene->GetRootGameObjects()) {
    names.push_back(root->GetName());
  }
  return names;
}

TEST_F(ScenesTest, LoadingASceneReplacesTheOldRootsButKeepsSurvivors) {
  GameObject* old_root = GameObject::Create("OldRoot");
  engine::Ref<GameObject> old_ref = old_root;
  GameObject* kept = GameObject::Create("GameMgr");
  engine::DontDestroyOnLoad(kept);
  std::vector<std::string> changes;
  world_.active_scene_changed.Add(engine::Handler<engine::Scene*, engine::Scene*>(
      [&](engine::Scene*, engine::Scene* next) { changes.push_back(next->GetName()); }));

  engine::Scene* title = engine::SceneManager::LoadScene(1);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetName(), "Title");
  EXPECT_EQ(title->GetBuildIndex(), 1);
  EXPECT_EQ(world_.GetActiveScene(), title);
  EXPECT_EQ(RootNames(title), (std::vector<std::string>{"Logo", "Start"}));
  EXPECT_EQ(Counts().awoken, 1);  // creation hooks ran at once
  EXPECT_EQ(changes, (std::vector<std::string>{"Title"}));

  loop_.RunFrame(1.0f / 60);  // the old roots go at the end of the frame
  EXPECT_FALSE(old_ref);
  EXPECT_TRUE(kept->IsAlive());

  engine::SceneManager::LoadScene("Battle");
  loop_.RunFrame(1.0f / 60);
  // Logo, from Title, is the one object with Hooks that was loaded here, so replacing Title by
  // Battle destroys exactly one.
  EXPECT_EQ(Counts().destroyed, 1);
  EXPECT_EQ(RootNames(world_.GetActiveScene()), (std::vector<std::string>{"Board"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"Title", "Battle"}));
  EXPECT_TRUE(GameObject::Find("GameMgr") != nullptr);
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = engine::SceneManager::LoadSceneAsync(2);
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // Six frames are enough for progress to climb to 0.9, where it waits for permission while the
  // old scene stays active.
  for (int frame = 0; frame < 6; ++frame) {
    loop_.RunFrame(1.0f / 60);
    progress.push_back(op->progress);
  }
  EXPECT_FALSE(op->isDone);
  EXPECT_GT(progress.front(), 0.0f);
  EXPECT_LT(progress.front(), 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_NE(world_.GetActiveScene()->GetName(), "Battle");

  // Setting the flag activates nothing by itself; the next frame finishes the load.
  op->allowSceneActivation = true;
  loop_.RunFrame(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  ASSERT_NE(op->scene, nullptr);
  EXPECT_EQ(world_.GetActiveScene(), op->scene);
  EXPECT_EQ(RootNames(op->scene), (std::vector<std::string>{"Board"}));
}

TEST_F(ScenesTest, UnknownScenesAreReportedAndChangeNothing) {
  engine::Scene* before = world_.GetActiveScene();
  engine::LogCapture log;
  // Three scenes are listed, so the valid indices are 0 to 2.
  EXPECT_EQ(engine::SceneManager::LoadScene(7), nullptr);
  EXPECT_TRUE(log.Contains("no scene with build index 7"));
  EXPECT_EQ(engine::SceneManager::LoadScene("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("no scene named \"Nowhere\""));
  // A background load of an unknown scene is done at once, without a frame, and has no scene.
  // Callers must check scene as well as isDone.
  auto op = engine::SceneManager::LoadSceneAsync(9);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->scene, nullptr);
  EXPECT_EQ(world_.GetActiveScene(), before);
}

}  // namespace
