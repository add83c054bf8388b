// The event tree demo scene on the headless platform: raises count while the battle area is
// on, are refused while it is off, and leaving the scene takes the demo's events back out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"
#include "game/demo/services_demo.h"
#include "game/events/event_center.h"

using namespace torchfall;

namespace {

TEST(EventTreeDemoScene, CountsRaisesWhileTheBattleAreaIsOnAndNoneWhileOff) {
  // The decoder and the game installation are declared ahead of the world, so they are still in
  // place while the world is torn down.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  world.Service<engine::PlatformService>().Attach(&platform);
  // TORCHFALL_SOURCE_DIR must be set before the test runs; the scene is looked up in the assets
  // folder below it.
  engine::Paths::SetAssetRoot(std::filesystem::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
  ASSERT_NE(engine::SceneManager::LoadScene("EventTreeDemo"), nullptr);
  engine::LogCapture log;
  // Stops just short of 3 s, so the counts read below belong entirely to the time the battle area
  // is on.
  loop.Advance(2.9f);

  // Held as a Ref because the demo dies with its scene, and the test later asks whether it has
  // gone.
  const engine::Ref<EventTreeDemo> demo =
      engine::GameObject::Find("EventDemo")->GetComponent<EventTreeDemo>();
  ASSERT_TRUE(demo);
  EXPECT_TRUE(demo->IsBattleEnabled());
  EXPECT_GE(demo->GetTaps(), 5);
  const int hits = demo->GetHits();
  EXPECT_GE(hits, 3);

  loop.Advance(0.5f);  // the area goes off at 3 s
  EXPECT_FALSE(demo->IsBattleEnabled());
  const int hits_when_off = demo->GetHits();
  const int taps_when_off = demo->GetTaps();
  // Runs from 3.4 s to 5.8 s. Taps must grow meanwhile, which shows that the demo is still raising
  // events and not merely stopped.
  loop.Advance(2.4f);
  EXPECT_EQ(demo->GetHits(), hits_when_off) << "no battle event runs while the area is off";
  EXPECT_GT(demo->GetTaps(), taps_when_off) << "the UI area keeps running";
  EXPECT_TRUE(log.Contains("没有查找到指定事件"));

  engine::SceneManager::LoadScene("Demo");
  loop.RunFrame(1.0f / 60);
  EXPECT_FALSE(demo);
  // The world is still the same one, so handlers left in its event tree would outlive the demo
  // they call into.
  EventGroup* battle = EventCenter::GetInstance()->Root(EventEnums::Battle);
  EXPECT_TRUE(battle->isEnable) << "the demo leaves the area on";
  EXPECT_TRUE(battle->Childs.empty());
  EXPECT_TRUE(EventCenter::GetInstance()->Root(EventEnums::UI)->Childs.empty());
}

}  // namespace
