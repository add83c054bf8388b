// One busy frame (200 world sprites, 100 text labels, 50 UI images) painted offscreen by the
// engine's render pass, against the same textures drawn with plain SDL calls.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ratio_reporter.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/text/text_layout.h"

namespace {

using namespace engine;

TexturePtr Checker(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
      const bool on = ((x / 8) + (y / 8)) % 2 == 0;
      p[0] = on ? r : r / 2;
      p[1] = on ? g : g / 2;
      p[2] = on ? b : b / 2;
      p[3] = 255;
    }
  }
  return Texture::Make(size, size, std::move(pixels));
}

// The scene of the frame, built once per benchmark.
struct Scene {
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Installation<FontProvider>> font_installed;
  std::unique_ptr<World> world;
  std::vector<std::unique_ptr<TextBlock>> labels;
  std::vector<TexturePtr> ui_textures;
  std::string error;

  bool Build() {
    SdlPlatformOptions options;
    options.offscreen = true;
    platform = SdlPlatform::Create(options, error);
    if (!platform) {
      return false;
    }
    std::shared_ptr<FontProvider> font = OpenChineseFont(error);
    if (!font) {
      return false;
    }
    font_installed = std::make_unique<Installation<FontProvider>>(std::move(font));
    world = std::make_unique<World>();
    world->Service<PlatformService>().Attach(platform.get());
    InstallSdlRenderer(*world, *platform);
    GameObject::Create("camera")->AddComponent<Camera>()->SetOrthographicSize(5);

    std::vector<SpritePtr> frames;
    for (int i = 0; i < 8; ++i) {
      auto frame = std::make_shared<Sprite>();
      frame->texture =
          Checker(64, static_cast<std::uint8_t>(60 + i * 24), 120, static_cast<std::uint8_t>(200 - i * 20));
      frame->pixels_per_unit = 100;
      frames.push_back(frame);
    }
    for (int i = 0; i < 200; ++i) {
      GameObject* object = GameObject::Create("sprite");
      object->transform()->SetPosition(
          {-2.5f + static_cast<float>(i % 10) * 0.55f, -4.5f + static_cast<float>(i / 10) * 0.45f, 0});
      auto* sprite = object->AddComponent<SpriteRenderer>();
      sprite->SetSprite(frames[static_cast<std::size_t>(i) % frames.size()]);
      sprite->SetSortingOrder(i % 3);
    }
    for (int i = 0; i < 100; ++i) {
      auto label = std::make_unique<TextBlock>();
      label->SetFontSize(28);
      label->SetText(i % 2 == 0 ? "攻击 " + std::to_string(i)
                                : "<color=#FFCC00FF>生命</color> " + std::to_string(i));
      labels.push_back(std::move(label));
    }
    for (int i = 0; i < 5; ++i) {
      ui_textures.push_back(Checker(96, 200, static_cast<std::uint8_t>(40 * i), 90));
    }
    auto& service = world->Service<RenderService>();
    service.AddDrawer(RenderStage::Screen, 0, [this](DrawList& list, const Camera*) {
      for (int i = 0; i < 50; ++i) {
        const Vector2 min{static_cast<float>(i % 10) * 54.0f, 700.0f + static_cast<float>(i / 10) * 50.0f};
        list.AddImage(ui_textures[static_cast<std::size_t>(i) % ui_textures.size()], {}, min,
                      min + Vector2{48, 48}, Color::White());
      }
      for (std::size_t i = 0; i < labels.size(); ++i) {
        TextPlacement placement;
        placement.rect = {static_cast<float>(i % 5) * 108.0f, 20.0f + static_cast<float>(i / 5) * 30.0f, 108,
                          30};
        placement.scale = 0.5f;
        labels[i]->AppendTo(list, placement);
      }
    });
    return true;
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.Build()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  auto& service = scene.world->Service<RenderService>();
  SDL_Renderer* renderer = scene.platform->NativeRenderer();
  service.RenderFrame();  // uploads and glyphs happen once, as in a running game
  for (auto _ : state) {
    service.RenderFrame();
    SDL_RenderFlush(renderer);
  }
  DrawList list;
  service.BuildFrame(list);
  state.counters["quads"] = static_cast<double>(list.Size());
}

void BM_PlainSdlFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.Build()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  SDL_Renderer* renderer = scene.platform->NativeRenderer();
  // The very pictures and places of the engine's frame, uploaded by hand.
  DrawList list;
  scene.world->Service<RenderService>().BuildFrame(list);
  std::unordered_map<std::uint64_t, SDL_Texture*> uploaded;
  struct Item {
    SDL_Texture* texture;
    SDL_FRect dest;
    SDL_Color tint;
  };
  std::vector<Item> items;
  const float view_h = scene.platform->GetScreenSize().y;
  for (const DrawQuad& quad : list.Quads()) {
    SDL_Texture*& texture = uploaded[quad.texture->Id()];
    if (texture == nullptr) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  quad.texture->Width(), quad.texture->Height());
      SDL_UpdateTexture(texture, nullptr, quad.texture->Pixels(), quad.texture->Width() * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    items.push_back({texture,
                     {quad.center.x - quad.size.x * 0.5f, view_h - quad.center.y - quad.size.y * 0.5f,
                      quad.size.x, quad.size.y},
                     {static_cast<Uint8>(quad.tint.r * 255), static_cast<Uint8>(quad.tint.g * 255),
                      static_cast<Uint8>(quad.tint.b * 255), static_cast<Uint8>(quad.tint.a * 255)}});
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 25, 25, 30, 255);
    SDL_RenderClear(renderer);
    for (const Item& item : items) {
      SDL_SetTextureColorMod(item.texture, item.tint.r, item.tint.g, item.tint.b);
      SDL_SetTextureAlphaMod(item.texture, item.tint.a);
      SDL_RenderCopyF(renderer, item.texture, nullptr, &item.dest);
    }
    SDL_RenderFlush(renderer);
  }
  for (auto& [id, texture] : uploaded) {
    SDL_DestroyTexture(texture);
  }
  state.counters["quads"] = static_cast<double>(items.size());
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_EngineFrame", "BM_PlainSdlFrame",
                                "engine frame / plain SDL (200 sprites, 100 labels, 50 images, offscreen)"}});
}
