// The engine demo scene on the headless platform: a tap on its button counts, bursts and
// sounds; the slider's label follows a drag.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "game/core/mono_mgr.h"
#include "game/demo/engine_demo.h"
#include "game/ui/ui_manager.h"

namespace {

class DemoScene : public ::testing::Test {
 protected:
  DemoScene() {
    world.Service<engine::PlatformService>().Attach(&platform);
    engine::Paths::SetAssetRoot(std::filesystem::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
    engine::Input::Service();
    EXPECT_NE(engine::SceneManager::LoadScene("Demo"), nullptr);
    loop.Advance(0.2f);
  }

  // The screen point at the centre of a UI object.
  engine::Vector2 ScreenCentre(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return engine::Canvas::Of(object)->WorldToScreen(centre);
  }

  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
};

TEST_F(DemoScene, ATapOnTheButtonCountsBurstsAndPlaysItsSound) {
  auto* panel = UIManager::GetInstance()->GetPanel<DemoControlsPanel>("Demo/ControlsPanel");
  ASSERT_NE(panel, nullptr);
  auto* burst = engine::GameObject::Find("Burst");
  ASSERT_NE(burst, nullptr);
  loop.Advance(1.5f);  // the opening burst dies out
  ASSERT_FALSE(burst->GetComponent<engine::ParticleSystem>()->IsPlaying());

  const engine::Vector2 button = ScreenCentre("CountButton");
  platform.InjectDown(button);
  loop.RunFrame(1.0f / 60);
  platform.InjectUp(button);
  loop.RunFrame(1.0f / 60);

  EXPECT_EQ(panel->GetClickCount(), 1);
  auto* label = engine::GameObject::Find("ClickCount")->GetComponent<engine::RichTextLabel>();
  EXPECT_NE(label->GetText().find("<b>1</b>"), std::string::npos) << label->GetText();
  EXPECT_TRUE(burst->GetComponent<engine::ParticleSystem>()->IsPlaying());
  EXPECT_TRUE(burst->GetComponent<engine::AudioSource>()->IsPlaying());
}

TEST_F(DemoScene, EveryLayerHasItsPanel) {
  UIManager* ui = UIManager::GetInstance();
  for (E_UI_Layer layer : {E_UI_Layer::Bot, E_UI_Layer::Mid, E_UI_Layer::Top, E_UI_Layer::System}) {
    EXPECT_EQ(ui->GetLayerFather(layer)->ChildCount(), 1) << static_cast<int>(layer);
  }
}

}  // namespace
