// The engine demo scene on the headless platform: a tap on its button counts, bursts and
// sounds; the slider's label follows a drag.

#include <gtest/gtest.h>

#include <algorithm>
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

using namespace torchfall;

namespace {

// Loads the demo scene afresh for each test and holds what a run of it needs. The members are
// constructed before the constructor's body runs, so the image decoder and the game's installation
// are already in place when the scene is loaded.
class DemoScene : public ::testing::Test {
 protected:
  DemoScene() {
    world.Service<engine::PlatformService>().Attach(&platform);
    // The run needs TORCHFALL_SOURCE_DIR in its environment: the assets are read from the source
    // tree. The root has to be set before LoadScene looks for the scene's files.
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
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre, rotated or not: (0, 0)
    // and (4, 2) give (2, 1).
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
  auto* panel = UIManager::GetInstance()->GetPanel<torchfall::DemoControlsPanel>("Demo/ControlsPanel");
  ASSERT_NE(panel, nullptr);
  auto* burst = engine::GameObject::Find("Burst");
  ASSERT_NE(burst, nullptr);
  loop.Advance(1.5f);  // the opening burst dies out
  // Without this, the check for a playing burst at the end could pass on the opening burst alone,
  // tap or no tap.
  ASSERT_FALSE(burst->GetComponent<engine::ParticleSystem>()->IsPlaying());

  const engine::Vector2 button = ScreenCentre("CountButton");
  // Press and release go into separate frames, so the button is seen held down before it is let
  // go.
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
  torchfall::UIManager* ui = UIManager::GetInstance();
  for (torchfall::E_UI_Layer layer :
       {E_UI_Layer::Bot, E_UI_Layer::Mid, E_UI_Layer::Top, E_UI_Layer::System}) {
    EXPECT_EQ(ui->GetLayerFather(layer)->ChildCount(), 1) << static_cast<int>(layer);
  }
}

// The footer's controls side by side: a label laid over the button it counts hides part of
// its text behind the button.
TEST_F(DemoScene, TheFootersControlsDoNotOverlapAndStayInTheFooter) {
  struct ScreenRect {
    float left, bottom, right, top;
  };
  // Corners 0 and 2 serve as the low and high ends of both axes, which holds for a rect that is
  // not rotated.
  auto screen_rect = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    EXPECT_NE(object, nullptr) << name;
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 low = engine::Canvas::Of(object)->WorldToScreen(corners[0]);
    const engine::Vector2 high = engine::Canvas::Of(object)->WorldToScreen(corners[2]);
    return ScreenRect{low.x, low.y, high.x, high.y};
  };
  const char* controls[] = {"CountButton", "ClickCount", "VolumeSlider", "SliderValue"};
  const ScreenRect footer = screen_rect("Footer");
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    const char* a = controls[i];
    const ScreenRect ra = screen_rect(a);
    EXPECT_TRUE(ra.left >= footer.left && ra.right <= footer.right && ra.bottom >= footer.bottom &&
                ra.top <= footer.top)
        << a << " spills out of the footer";
    // Starting at i + 1 compares each pair once and no control with itself: six pairs for four
    // controls.
    for (std::size_t j = i + 1; j < std::size(controls); ++j) {
      const char* b = controls[j];
      const ScreenRect rb = screen_rect(b);
      // The shared length on one axis, negative where there is a gap: spans 10 to 50 and 40 to 90
      // share 50 - 40 = 10, while 10 to 30 and 40 to 90 give -10.
      const float overlap_x = std::min(ra.right, rb.right) - std::max(ra.left, rb.left);
      const float overlap_y = std::min(ra.top, rb.top) - std::max(ra.bottom, rb.bottom);
      // Both lengths must be positive for a real overlap. Controls in a row may share their whole
      // height, and touching edges give 0, so neither counts.
      EXPECT_FALSE(overlap_x > 0 && overlap_y > 0)
          << a << " and " << b << " overlap by " << overlap_x << " x " << overlap_y << " px";
    }
  }
}

}  // namespace
