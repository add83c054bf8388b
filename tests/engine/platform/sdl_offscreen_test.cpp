#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct Pixel {
  int r, g, b, a;
};

class SdlOffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlPlatformOptions options;
    options.offscreen = true;
    std::string error;
    platform_ = SdlPlatform::Create(options, error);
    ASSERT_TRUE(platform_) << error;
    world_ = std::make_unique<World>();
    world_->Service<PlatformService>().Attach(platform_.get());
    InstallSdlRenderer(*world_, *platform_);
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    camera->SetBackgroundColor({0, 0, 1, 1});
    path_ = (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png"))
                .string();
  }
  void TearDown() override {
    world_.reset();
    platform_.reset();
    std::remove(path_.c_str());
  }

  // Renders, saves the screenshot and reads it back as a player would see it.
  SDL_Surface* Shoot() {
    world_->Service<RenderService>().RenderFrame();
    EXPECT_TRUE(platform_->SaveScreenshot(path_));
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return rgba;
  }
  // Screen coordinates with y up, as the engine uses them.
  static Pixel At(SDL_Surface* s, int x, int y_up) {
    const int y = s->h - 1 - y_up;
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<World> world_;
  std::string path_;
};

TEST_F(SdlOffscreenTest, ASpriteWithOutlineAndGlowLandsWhereTheCameraPutsIt) {
  EXPECT_EQ(platform_->GetScreenSize(), (Vector2{540, 960}));
  // A white 20 x 20 px square at 10 px per unit: 2 x 2 units, 192 x 192 screen pixels.
  auto frame = std::make_shared<SpriteFrame>();
  frame->texture = Texture::Make(20, 20, std::vector<std::uint8_t>(20 * 20 * 4, 255));
  frame->pixels_per_unit = 10;
  GameObject* object = GameObject::Create("square");
  object->transform()->SetPosition({1, 0, 0});
  auto* sprite = object->AddComponent<SpriteRenderer>();
  sprite->SetSprite(frame);
  sprite->SetMaterialColor("_Color", {1, 0, 0, 1});
  sprite->SetMaterialColor("_OutlineColor", {0, 0, 0, 1});
  sprite->GetMaterial().SetFloat("_OutlineWidth", 6);

  SDL_Surface* shot = Shoot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  // (1, 0) in the world is (366, 480) in a 540 x 960 view; the square spans 96 px each way.
  const Pixel centre = At(shot, 366, 480);
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.g, 15);
  const Pixel outline = At(shot, 366 + 96 + 3, 480);
  EXPECT_LT(outline.r + outline.g + outline.b, 30) << "outline just outside the square";
  const Pixel background = At(shot, 20, 20);
  EXPECT_GT(background.b, 240);
  EXPECT_LT(background.r, 15);

  sprite->SetMaterialColor("_EmissionColor", {0, 1, 0, 1});
  SDL_FreeSurface(shot);
  shot = Shoot();
  const Pixel glowing = At(shot, 366, 480);
  EXPECT_GT(glowing.g, 240) << "emission adds on top of the tint";
  EXPECT_GT(glowing.r, 240);
  SDL_FreeSurface(shot);
}

TEST_F(SdlOffscreenTest, ClipRectanglesAndLetterboxKeepDrawingInside) {
  world_->Service<RenderService>().AddDrawer(RenderStage::Screen, 0, [](DrawList& list, const Camera*) {
    const RectF clip{0, 0, 100, 100};
    list.AddRect({0, 0}, {540, 960}, {1, 1, 1, 1}, &clip);
  });
  SDL_Surface* shot = Shoot();
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(At(shot, 50, 50).r, 240);
  EXPECT_LT(At(shot, 150, 50).r, 15) << "outside the clip the background shows";
  SDL_FreeSurface(shot);

  // A wide window letterboxes: the view stays 9:16 and centred.
  SDL_SetWindowSize(platform_->NativeWindow(), 1080, 960);
  SDL_PumpEvents();
  const SdlPlatform::ViewRect view = platform_->GetViewRect();
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(platform_->NativeRenderer(), &output_w, &output_h);
  if (output_w == 1080) {
    EXPECT_EQ(view.w, 540);
    EXPECT_EQ(view.h, 960);
    EXPECT_EQ(view.x, 270);
  }
}

}  // namespace
}  // namespace engine
