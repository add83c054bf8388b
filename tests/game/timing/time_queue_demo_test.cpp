// The queue demo scene on the headless platform: the looping queue lights the lamps in turn and
// the round sequencer runs its three rounds, ends, and starts again from its one-shot callback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/text/text_mesh.h"
#include "engine/time/frame_loop.h"
#include "game/demo/services_demo.h"
#include "game/timing/time_drop_round_mgr.h"

using namespace torchfall;

namespace {

// A missing object gives a readable placeholder, so the comparison fails with the name in its
// message instead of dereferencing null. An object that is found must carry a TextMesh.
std::string LabelText(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object != nullptr ? object->GetComponent<engine::TextMesh>()->GetText()
                           : "(no " + std::string(name) + ")";
}

TEST(TimeQueueDemoScene, LightsTheLampsInTurnAndRepeatsItsRounds) {
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  // The loop refers to the world and is declared after it, so it is destroyed first.
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  world.Service<engine::PlatformService>().Attach(&platform);
  // TORCHFALL_SOURCE_DIR must be set in the environment, as a path cannot be built from the null
  // that getenv returns otherwise.
  engine::Paths::SetAssetRoot(std::filesystem::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
  ASSERT_NE(engine::SceneManager::LoadScene("TimeQueueDemo"), nullptr);
  loop.RunFrame(1.0f / 60);

  auto* demo = engine::GameObject::Find("QueueDemo")->GetComponent<TimeQueueDemo>();
  ASSERT_NE(demo, nullptr);
  std::vector<int> lamps;  // -1 until the first lamp is lit
  std::vector<std::string> rounds;
  // 720 frames of 1/60 second, or 12 seconds of play.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    loop.RunFrame(1.0f / 60);
    // Just changes are recorded, so the test fixes the order of the lamps and not how long each
    // one stays lit.
    if (lamps.empty() || lamps.back() != demo->GetLitLamp()) {
      lamps.push_back(demo->GetLitLamp());
    }
    const std::string round = LabelText("RoundLabel");
    if (rounds.empty() || rounds.back() != round) {
      rounds.push_back(round);
    }
  }
  // Stops the test before `begin() + 7` could run past the end.
  ASSERT_GE(lamps.size(), 7u);
  // The second 0, 1, 2 shows that the queue wraps around instead of ending at the last lamp.
  EXPECT_EQ(std::vector<int>(lamps.begin(), lamps.begin() + 7), (std::vector<int>{-1, 0, 1, 2, 0, 1, 2}));
  ASSERT_GE(rounds.size(), 4u) << ::testing::PrintToString(rounds);
  // The first round coming back after the third proves that the sequence ended and was started
  // again.
  EXPECT_EQ(std::vector<std::string>(rounds.begin(), rounds.begin() + 4),
            (std::vector<std::string>{"第 1 轮 / 共 3 轮", "第 2 轮 / 共 3 轮", "第 3 轮 / 共 3 轮",
                                      "第 1 轮 / 共 3 轮"}))
      << ::testing::PrintToString(rounds);
  EXPECT_GE(demo->GetFinishedSequences(), 1);
  // The label is compared with the demo's own counter, so the number of sequences that fit into 12
  // seconds is left open.
  EXPECT_EQ(LabelText("DoneLabel"), "全部回合已完成 " + std::to_string(demo->GetFinishedSequences()) + " 次");
}

}  // namespace
