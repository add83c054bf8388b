/*
 * Renders small scenes through the SDL backend into an offscreen window and checks the pixels that
 * come back, mostly by way of a saved PNG. The fixture builds the platform first, then a world
 * attached to it, the renderer and a camera. A test adds its objects or drawers, Shoot renders one
 * frame and reloads the screenshot, and At picks pixels out of it with y up. The texture test
 * builds its own platform and world instead, because it has to destroy them in either order.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_mesh.h"

namespace engine {
namespace {

// Channels run from 0 to 255 and are held as int, so gtest prints a failing one as a number and
// not as a character.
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
    // Half the view's height in units: 960 px over 2 * 5 units gives the 96 px per unit behind the
    // pixel positions in these tests.
    camera->SetOrthographicSize(5);
    // Opaque blue with no red, so a low red value tells the background from the white and red
    // shapes drawn over it.
    camera->SetBackgroundColor({0, 0, 1, 1});
    // The process id keeps test processes running at the same time from overwriting each other's
    // screenshot.
    path_ = (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + ".png"))
                .string();
  }
  void TearDown() override {
    // The world goes before the platform it is attached to. gtest runs TearDown even when an
    // ASSERT in SetUp failed; the pointers may then still be null, and reset does nothing.
    world_.reset();
    platform_.reset();
    std::remove(path_.c_str());
  }

  // Renders, saves the screenshot and reads it back as a player would see it.
  SDL_Surface* Shoot() {
    world_->Service<RenderService>().RenderFrame();
    // The picture is saved before any call to Present, since SDL does not promise that the back
    // buffer keeps its contents after one.
    EXPECT_TRUE(platform_->SaveScreenshot(path_));
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which At relies on. The
    // result is null if loading or converting failed; otherwise the caller owns it and must free
    // it.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return rgba;
  }
  // Screen coordinates with y up, as the engine uses them.
  static Pixel At(SDL_Surface* s, int x, int y_up) {
    // Surface rows run from the top down, so y_up 0 is the last row: with a height of 960, y_up
    // 480 is row 479. Nothing is clamped, so x and y must lie within the picture.
    const int y = s->h - 1 - y_up;
    // Rows are stepped by pitch and not by w * 4, because SDL may pad the end of a row.
    const std::ptrdiff_t offset =
        static_cast<std::ptrdiff_t>(y) * s->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    const auto* p = static_cast<const Uint8*>(s->pixels) + offset;
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<SdlPlatform> platform_;
  std::unique_ptr<World> world_;
  std::string path_;
};

TEST_F(SdlOffscreenTest, ASpriteWithOutlineAndGlowLandsWhereTheCameraPutsIt) {
  EXPECT_EQ(platform_->GetScreenSize(), (Vector2{540, 960}));
  // A white 20 x 20 px square at 10 px per unit: 2 x 2 units, 192 x 192 screen pixels.
  auto frame = std::make_shared<Sprite>();
  frame->texture = Texture::Make(20, 20, std::vector<std::uint8_t>(std::size_t{20} * 20 * 4, 255));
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
  // The square's right edge is at 366 + 96 = 462, so x = 465 lies 3 px outside it. Without an
  // outline the blue background would show there, with a channel sum near 255 and not below 30.
  const Pixel outline = At(shot, 366 + 96 + 3, 480);
  EXPECT_LT(outline.r + outline.g + outline.b, 30) << "outline just outside the square";
  const Pixel background = At(shot, 20, 20);
  EXPECT_GT(background.b, 240);
  EXPECT_LT(background.r, 15);

  // Green on a red square: green has to rise while red stays high, which tells adding from
  // replacing the tint.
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
    // The clip is at the lower left. At counts y from the bottom too, so the sample at (50, 50)
    // would miss a clip measured from the top.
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
  // Lets SDL handle the resize before the view and the output size are read.
  SDL_PumpEvents();
  const SdlPlatform::ViewRect view = platform_->GetViewRect();
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(platform_->NativeRenderer(), &output_w, &output_h);
  // The video driver or window manager may refuse the new size, so the numbers are checked only if
  // it took effect. A height of 960 allows a width of 960 * 9 / 16 = 540, leaving (1080 - 540) / 2
  // = 270 px on the left.
  if (output_w == 1080) {
    EXPECT_EQ(view.w, 540);
    EXPECT_EQ(view.h, 960);
    EXPECT_EQ(view.x, 270);
  }
}

TEST_F(SdlOffscreenTest, TheScreenshotHoldsExactlyThePixelsOfTheView) {
  // Every pixel differs from its neighbours (a gradient under a translucent band), so a row,
  // column or channel out of place in the PNG shows.
  std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4);
  for (std::size_t i = 0; i < std::size_t{64} * 64; ++i) {
    // Red follows the column, green the row, and blue steps by 7 and wraps at 256. Texel 65 is
    // column 1, row 1: red 4, green 4, blue 455 - 256 = 199.
    pixels[i * 4] = static_cast<std::uint8_t>(i % 64 * 4);
    pixels[i * 4 + 1] = static_cast<std::uint8_t>(i / 64 * 4);
    pixels[i * 4 + 2] = static_cast<std::uint8_t>(i * 7);
    pixels[i * 4 + 3] = 255;
  }
  auto gradient = std::make_shared<Sprite>();
  gradient->texture = Texture::Make(64, 64, pixels);
  gradient->pixels_per_unit = 7;
  GameObject::Create("gradient")->AddComponent<SpriteRenderer>()->SetSprite(gradient);
  world_->Service<RenderService>().AddDrawer(RenderStage::Screen, 0, [](DrawList& list, const Camera*) {
    list.AddRect({0, 300}, {540, 420}, {1, 0.5f, 0.25f, 0.5f});
  });
  struct Case {
    const char* name;
    int window_w, window_h;
  };
  // At 700 px wide the view no longer starts at x = 0, so a screenshot taken from the window's
  // corner would show a bar and miss part of the view.
  const std::vector<Case> cases = {{"the whole window", 540, 960}, {"letterboxed", 700, 960}};
  for (const Case& c : cases) {
    SDL_SetWindowSize(platform_->NativeWindow(), c.window_w, c.window_h);
    SDL_PumpEvents();
    world_->Service<RenderService>().RenderFrame();
    const SdlPlatform::ViewRect view = platform_->GetViewRect();
    const SDL_Rect area{view.x, view.y, view.w, view.h};
    std::vector<std::uint8_t> expected(static_cast<std::size_t>(view.w) * view.h * 4);
    // Reads the same frame straight from the renderer as the reference, with no rendering between
    // this and the screenshot. The rows are packed at view.w * 4 bytes.
    ASSERT_EQ(SDL_RenderReadPixels(platform_->NativeRenderer(), &area, SDL_PIXELFORMAT_RGBA32,
                                   expected.data(), view.w * 4),
              0)
        << c.name << ": " << SDL_GetError();
    ASSERT_TRUE(platform_->SaveScreenshot(path_)) << c.name;
    SDL_Surface* loaded = IMG_Load(path_.c_str());
    ASSERT_NE(loaded, nullptr) << c.name << ": " << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr) << c.name;
    ASSERT_EQ(shot->w, view.w) << c.name;
    ASSERT_EQ(shot->h, view.h) << c.name;
    int rows_differing = 0;
    for (int y = 0; y < view.h; ++y) {
      const auto* row =
          static_cast<const std::uint8_t*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
      // Compared row by row because the loaded surface may have padding after each row while the
      // reference has none. Both start at the top row, and alpha is compared too.
      if (std::memcmp(row, expected.data() + static_cast<std::size_t>(y) * view.w * 4,
                      static_cast<std::size_t>(view.w) * 4) != 0) {
        ++rows_differing;
      }
    }
    EXPECT_EQ(rows_differing, 0) << c.name << ": rows of the PNG that differ from the view";
    SDL_FreeSurface(shot);
  }
}

// The software renderer's copy of a picture is the only one kept, and the picture reads the same
// pixels through it; it takes them back whichever of the world and the window goes first.
TEST(SdlSoftwareTextures, APictureIsHeldOnceAndGetsItsPixelsBackWhenTheRendererGoes) {
  std::vector<std::uint8_t> pixels(std::size_t{40} * 30 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // 160 is the bytes in a row (40 * 4), so i / 160 adds the row number: row 1 starts at 2080 +
    // 1, which wraps to 33. Alpha varies as well, so a copy that altered translucent pixels would
    // not match.
    pixels[i] = static_cast<std::uint8_t>(i * 13 + i / 160);
  }
  struct Case {
    const char* name;
    bool window_closes_first;
  };
  for (const Case c : {Case{"the world ends first", false}, Case{"the window closes first", true}}) {
    SdlPlatformOptions options;
    options.offscreen = true;
    std::string error;
    std::unique_ptr<SdlPlatform> platform = SdlPlatform::Create(options, error);
    ASSERT_TRUE(platform) << error;
    auto world = std::make_unique<World>();
    world->Service<PlatformService>().Attach(platform.get());
    InstallSdlRenderer(*world, *platform);
    GameObject::Create("camera")->AddComponent<Camera>()->SetOrthographicSize(5);
    // The test keeps its own reference, so the texture is still there to be checked after both the
    // world and the platform are gone.
    const std::shared_ptr<Texture> texture = Texture::Make(40, 30, pixels);
    auto picture = std::make_shared<Sprite>();
    picture->texture = texture;
    picture->pixels_per_unit = 10;
    auto* sprite = GameObject::Create("outlined")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(picture);
    // An outline sends the picture through SDL's own texture.
    sprite->SetMaterialColor("_OutlineColor", {0, 0, 0, 1});
    sprite->GetMaterial().SetFloat("_OutlineWidth", 2);
    // Asks for Pixels() on each call and keeps no pointer, because the storage behind it changes
    // as the pixels are lent and taken back.
    auto same_pixels = [&](const std::vector<std::uint8_t>& expected) {
      return std::memcmp(texture->Pixels(), expected.data(), expected.size()) == 0;
    };

    world->Service<RenderService>().RenderFrame();
    EXPECT_TRUE(texture->ReadsLentPixels()) << c.name;
    EXPECT_TRUE(same_pixels(pixels)) << c.name;

    // New pixels are the picture's own until they are uploaded, and lent again after.
    std::vector<std::uint8_t> inverted = pixels;
    for (std::uint8_t& byte : inverted) {
      // No byte equals its own inverse (that would need 127.5), so stale pixels cannot pass for
      // the new ones.
      byte = static_cast<std::uint8_t>(255 - byte);
    }
    texture->Replace(40, 30, inverted);
    EXPECT_FALSE(texture->ReadsLentPixels()) << c.name;
    world->Service<RenderService>().RenderFrame();
    EXPECT_TRUE(texture->ReadsLentPixels()) << c.name;
    EXPECT_TRUE(same_pixels(inverted)) << c.name;

    if (c.window_closes_first) {
      platform.reset();
    } else {
      world.reset();
    }
    EXPECT_FALSE(texture->ReadsLentPixels()) << c.name;
    EXPECT_TRUE(same_pixels(inverted)) << c.name << ": the pixels outlive the renderer";
    // One of the two is already empty, and its reset does nothing. The other goes now, and must
    // leave the returned pixels as they are.
    world.reset();
    platform.reset();
    EXPECT_TRUE(same_pixels(inverted)) << c.name;
  }
}

TEST_F(SdlOffscreenTest, ChineseTextLightAndEffectsTogether) {
  std::string error;
  std::shared_ptr<FontProvider> font = OpenChineseFont(error);
  ASSERT_TRUE(font) << error;
  // Held in a local until the test ends, because the text is drawn only when Shoot renders.
  const Installation<FontProvider> font_installed(std::move(font));
  // A floor of tiles under a light, a sprite with an outline, a line, a burst and world text.
  auto tile = std::make_shared<Sprite>();
  std::vector<std::uint8_t> pixels(std::size_t{32} * 32 * 4);
  for (std::size_t i = 0; i < std::size_t{32} * 32; ++i) {
    const bool edge = i % 32 == 0 || i / 32 == 0;
    pixels[i * 4] = edge ? 60 : 140;
    pixels[i * 4 + 1] = edge ? 50 : 110;
    pixels[i * 4 + 2] = edge ? 40 : 80;
    pixels[i * 4 + 3] = 255;
  }
  tile->texture = Texture::Make(32, 32, pixels);
  // One tile is one unit, so tiles at whole positions meet without gaps and cover x from -2.5 to
  // 2.5 and y from -4.5 to 4.5.
  tile->pixels_per_unit = 32;
  for (int y = -4; y <= 4; ++y) {
    for (int x = -2; x <= 2; ++x) {
      GameObject* floor = GameObject::Create("floor");
      floor->transform()->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
      floor->AddComponent<SpriteRenderer>()->SetSprite(tile);
    }
  }
  auto* light = GameObject::Create("light")->AddComponent<Light2D>();
  light->transform()->SetPosition({0, -3, 0});
  light->SetShapeSize({5, 1});
  light->SetShapeLightFalloffSize(3);
  // Position and size of exactly the tiled floor: 5 by 9 units from its lower left corner.
  light->SetDarkArea({-2.5f, -4.5f, 5, 9});

  std::vector<std::uint8_t> disc(std::size_t{24} * 24 * 4, 0);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int dx = x - 12;
      const int dy = y - 12;
      // Strictly less than 10 squared, so the disc spans texels 3 to 21 and keeps a transparent
      // margin on every side. The rest of the buffer stays zero, which is fully transparent.
      if (dx * dx + dy * dy < 100) {
        std::uint8_t* p = &disc[(static_cast<std::size_t>(y) * 24 + static_cast<std::size_t>(x)) * 4];
        p[0] = 230;
        p[1] = 90;
        p[2] = 60;
        p[3] = 255;
      }
    }
  }
  auto hero = std::make_shared<Sprite>();
  hero->texture = Texture::Make(24, 24, disc);
  hero->pixels_per_unit = 24;
  auto* sprite = GameObject::Create("hero")->AddComponent<SpriteRenderer>();
  sprite->transform()->SetPosition({0, -3, 0});
  sprite->SetSprite(hero);
  sprite->SetSortingOrder(2000);
  sprite->SetMaterialColor("_OutlineColor", {1, 1, 0, 1});
  sprite->GetMaterial().SetFloat("_OutlineWidth", 3);

  auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
  line->SetPosition(0, {-2, 2, 0});
  // The line ends at y = 3, well below the text at y = 4. Its white end would otherwise count as
  // bright glyph pixels in the scan below.
  line->SetPosition(1, {2, 3, 0});
  line->SetWidth(0.08f);
  line->SetStartColor({1, 1, 1, 1});
  line->SetEndColor({0.2f, 0.6f, 1, 1});
  line->SetSortingOrder(2000);

  auto* burst = GameObject::Create("burst")->AddComponent<ParticleSystem>();
  burst->transform()->SetPosition({1, 1, 0});
  burst->SetSortingOrder(2000);
  burst->Play();
  // No frame loop runs here, so the burst is moved on by hand before the single frame is drawn.
  burst->Simulate(0.2f);

  auto* text = GameObject::Create("label")->AddComponent<TextMesh>();
  text->transform()->SetPosition({0, 4, 0});
  text->SetCharacterSize(0.06f);
  text->SetFontSize(60);
  text->SetSortingOrder(2000);
  text->SetText("<b>火焰</b>之塔 <color=#FFCC00FF><size=80>攻击+12</size></color>");

  SDL_Surface* shot = Shoot();
  ASSERT_NE(shot, nullptr);
  // Set this variable to a file path to keep the picture for viewing; the checks are the same
  // either way.
  if (const char* keep = std::getenv("TORCHFALL_RENDER_SHOT")) {
    IMG_SavePNG(shot, keep);
  }
  // The text row holds bright glyph pixels; the far corner is dark, the lit row is not.
  int bright = 0;
  for (int x = 0; x < shot->w; ++x) {
    const Pixel p = At(shot, x, 864);  // the text's row: y = 4 units up
    // The limits admit white and the label's FFCC00 (255, 204, 0), but not the blue background or
    // the tiles' own colour (140, 110, 80). The whole row is scanned because glyph positions
    // depend on the font.
    bright += p.r > 200 && p.g > 180 ? 1 : 0;
  }
  EXPECT_GT(bright, 10) << "no visible text";
  // Height 192 is y = -3, the light's own row, and 720 in the next sample is y = 2.5. x = 50 is
  // about 2.3 units left of the centre: still on the floor, but clear of the disc.
  const Pixel lit = At(shot, 50, 480 - 3 * 96);
  const Pixel dark = At(shot, 50, 480 + static_cast<int>(2.5f * 96));
  EXPECT_GT(lit.r, dark.r + 40) << "the light's row is brighter than the far rows";
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace engine
