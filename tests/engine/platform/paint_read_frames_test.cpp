// Offscreen frames painted only when their pixels are read (as headless runs do): every picture
// read must be the one painting every frame gives, and the frames nobody reads are not painted.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_mesh.h"
#include "engine/time/frame_loop.h"

namespace engine {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 20 x 20 picture with a different colour in each quadrant, so a stretch that samples the
// wrong texel shows.
SpritePtr QuadrantSprite(float pixels_per_unit, bool smooth) {
  std::vector<std::uint8_t> pixels(std::size_t{20} * 20 * 4);
  for (std::size_t y = 0; y < 20; ++y) {
    for (std::size_t x = 0; x < 20; ++x) {
      std::uint8_t* p = &pixels[(y * 20 + x) * 4];
      p[0] = x < 10 ? 230 : 40;
      p[1] = y < 10 ? 200 : 70;
      p[2] = static_cast<std::uint8_t>(x * 12);
      p[3] = static_cast<std::uint8_t>(x + y == 0 ? 0 : 140 + x * 5);
    }
  }
  auto texture = Texture::Make(20, 20, pixels);
  texture->SetSmooth(smooth);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->pixels_per_unit = pixels_per_unit;
  return sprite;
}

struct RunResult {
  std::vector<std::string> shots;  // the PNG bytes of each screenshot, in order
  long painted = 0;
};

class PaintReadFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlPlatformOptions options;
    options.offscreen = true;
    std::string error;
    platform_ = SdlPlatform::Create(options, error);
    ASSERT_TRUE(platform_) << error;
    font_ = OpenChineseFont(error);
    ASSERT_TRUE(font_) << error;
    path_ = std::filesystem::temp_directory_path() / ("paint_read_" + std::to_string(::getpid()) + ".png");
  }
  void TearDown() override {
    platform_.reset();
    std::filesystem::remove(path_);
  }

  // A fresh world with a scene that changes every frame (a sprite moving by fractions of a
  // pixel, a translucent bar growing, a burst of soft particles) beside parts that stand still
  // scaled (where the backend reuses its samples from one painted frame to the next) and
  // Chinese text. Runs `frames` frames and reads a screenshot after each frame in `shots`.
  RunResult Run(bool only_read, int frames, const std::vector<int>& shots) {
    const Installation<FontProvider> font_installed(font_);
    World world;
    world.Service<PlatformService>().Attach(platform_.get());
    SdlRenderBackend& backend = InstallSdlRenderer(world, *platform_);
    backend.SetPaintOnlyReadFrames(only_read);
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor({0.1f, 0.05f, 0.2f, 1});

    auto* moving = GameObject::Create("moving")->AddComponent<SpriteRenderer>();
    moving->SetSprite(QuadrantSprite(7, true));
    auto* still_smooth = GameObject::Create("still smooth")->AddComponent<SpriteRenderer>();
    still_smooth->SetSprite(QuadrantSprite(6, true));
    still_smooth->transform()->SetPosition({-2, 2, 0});
    still_smooth->SetMaterialColor("_Color", {1, 0.8f, 0.6f, 0.9f});
    auto* still_sharp = GameObject::Create("still sharp")->AddComponent<SpriteRenderer>();
    still_sharp->SetSprite(QuadrantSprite(3.3f, false));
    still_sharp->transform()->SetPosition({2, -2, 0});
    auto* burst = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    burst->SetSeed(7);
    burst->GetSettings().loop = true;
    burst->GetSettings().duration = 0.25f;
    burst->SetSortingOrder(5);
    burst->Play();
    auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
    label->transform()->SetPosition({0, 3.5f, 0});
    label->SetCharacterSize(0.05f);
    label->SetFontSize(40);
    label->SetSortingOrder(10);
    label->SetText("火炬之光 <color=#FFCC00FF>攻击+12</color>");
    int frame = 0;
    world.Service<RenderService>().AddDrawer(RenderStage::Screen, 0, [&frame](DrawList& list, const Camera*) {
      list.AddRect({0, 100}, {static_cast<float>(frame * 7), 140}, {1, 0.7f, 0.3f, 0.6f});
    });

    FrameLoop loop(world);
    RunResult result;
    for (frame = 1; frame <= frames; ++frame) {
      const auto at = static_cast<float>(frame);
      moving->transform()->SetPosition({-3 + at * 0.037f, 0.013f * at, 0});
      loop.RunFrame(1.0f / 60.0f);
      for (const int shot : shots) {
        if (shot == frame) {
          EXPECT_TRUE(platform_->SaveScreenshot(path_.string()));
          result.shots.push_back(ReadBytes(path_));
        }
      }
      platform_->Present();
    }
    result.painted = backend.FramesPainted();
    return result;
  }

  std::unique_ptr<SdlPlatform> platform_;
  std::shared_ptr<FontProvider> font_;
  std::filesystem::path path_;
};

TEST_F(PaintReadFramesTest, ScreenshotsMatchPaintingEveryFrameAndOnlyReadFramesArePainted) {
  struct Case {
    const char* name;
    int frames;
    std::vector<int> shots;
    long painted;  // frames painted when only read frames are
  };
  const std::vector<Case> cases = {
      {"the first frame", 1, {1}, 1},
      {"a late frame after many unread ones", 40, {40}, 1},
      {"frames in a row, where still parts reuse their samples", 12, {5, 6, 7, 12}, 4},
      {"one frame read twice", 4, {3, 3}, 1},
      {"every frame", 6, {1, 2, 3, 4, 5, 6}, 6},
      {"nothing read", 30, {}, 0},
  };
  for (const Case& c : cases) {
    const RunResult every = Run(false, c.frames, c.shots);
    const RunResult read = Run(true, c.frames, c.shots);
    EXPECT_EQ(every.painted, c.frames) << c.name;
    EXPECT_EQ(read.painted, c.painted) << c.name;
    ASSERT_EQ(read.shots.size(), every.shots.size()) << c.name;
    for (std::size_t i = 0; i < read.shots.size(); ++i) {
      EXPECT_FALSE(read.shots[i].empty()) << c.name << ", screenshot " << i;
      EXPECT_TRUE(read.shots[i] == every.shots[i]) << c.name << ": screenshot " << i << " (frame "
                                                   << c.shots[i] << ") differs from painting every frame";
    }
  }
}

TEST_F(PaintReadFramesTest, ThePictureReadIsTheLatestFrameNotAnEarlierOne) {
  // The moving sprite and the growing bar make each frame's picture its own.
  const RunResult read = Run(true, 9, {8, 9});
  ASSERT_EQ(read.shots.size(), 2U);
  EXPECT_FALSE(read.shots[0] == read.shots[1]) << "frame 9 read as frame 8's picture";
}

TEST_F(PaintReadFramesTest, TurningItOffPaintsTheKeptFrame) {
  const Installation<FontProvider> font_installed(font_);
  World world;
  world.Service<PlatformService>().Attach(platform_.get());
  SdlRenderBackend& backend = InstallSdlRenderer(world, *platform_);
  auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
  camera->SetBackgroundColor({0, 1, 0, 1});
  backend.SetPaintOnlyReadFrames(true);
  world.Service<RenderService>().RenderFrame();
  EXPECT_EQ(backend.FramesPainted(), 0);
  // From now on every frame is painted; the window already shows the one just rendered.
  backend.SetPaintOnlyReadFrames(false);
  EXPECT_EQ(backend.FramesPainted(), 1);
  world.Service<RenderService>().RenderFrame();
  EXPECT_EQ(backend.FramesPainted(), 2);
}

}  // namespace
}  // namespace engine
