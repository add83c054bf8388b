// The engine's render pass against plain SDL doing the same drawing in the same state, on the
// offscreen software renderer (the one every machine has, and the headless game's):
//
// - sprites N x P px: N world sprites of P x P pixels drawn at their own size, three sorting
//   orders mixed. The engine builds its draw list from the sprite renderers and paints it; the
//   plain side calls SDL_RenderCopyF for the same textures at the same places, uploaded with
//   the same format, scale mode and blend mode, after a plain clear to the same colour. That
//   is the least any program can do for the same picture, so the ratio is the engine's
//   per-sprite overhead.
// - busy frame: 200 sprites, 100 text labels and 50 UI images (the quads of the engine's
//   frame, replayed by the plain side the same way).
// - draw list N: building the frame's draw list only, against a plain loop that computes the
//   same quads from positions kept in a vector and sorts them by the same key. Run at 1,000
//   and 10,000 sprites, it shows whether the engine grows faster than n log n.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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

constexpr float kOrthographicSize = 5;  // 960 px of view: 96 px per world unit
constexpr float kPixelsPerUnit = 96;
constexpr Color kBackground{0.1f, 0.1f, 0.12f, 1};

TexturePtr Checker(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
      const bool on = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = on ? r : r / 2;
      p[1] = on ? g : g / 2;
      p[2] = on ? b : b / 2;
      p[3] = on ? 255 : 160;
    }
  }
  return Texture::Make(size, size, std::move(pixels));
}

struct SceneSetup {
  int sprites = 0;
  int sprite_px = 64;
  bool busy = false;  // labels and UI images as well
  bool offscreen_platform = true;
};

// The scene of one benchmark, built before its timing loop.
struct Scene {
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Installation<FontProvider>> font_installed;
  std::unique_ptr<World> world;
  std::vector<std::unique_ptr<TextBlock>> labels;
  std::vector<TexturePtr> ui_textures;
  std::vector<SpriteRenderer*> sprites;
  std::string error;

  bool Build(const SceneSetup& setup) {
    if (setup.offscreen_platform) {
      SdlPlatformOptions options;
      options.offscreen = true;
      platform = SdlPlatform::Create(options, error);
      if (!platform) {
        return false;
      }
    }
    if (setup.busy) {
      std::shared_ptr<FontProvider> font = OpenChineseFont(error);
      if (!font) {
        return false;
      }
      font_installed = std::make_unique<Installation<FontProvider>>(std::move(font));
    }
    world = std::make_unique<World>();
    if (platform) {
      world->Service<PlatformService>().Attach(platform.get());
      InstallSdlRenderer(*world, *platform);
    }
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetOrthographicSize(kOrthographicSize);
    camera->SetBackgroundColor(kBackground);

    std::vector<SpritePtr> frames;
    for (int i = 0; i < 8; ++i) {
      auto frame = std::make_shared<Sprite>();
      frame->texture = Checker(setup.sprite_px, static_cast<std::uint8_t>(60 + i * 24), 120,
                               static_cast<std::uint8_t>(200 - i * 20));
      frame->pixels_per_unit = kPixelsPerUnit;
      frames.push_back(frame);
    }
    for (int i = 0; i < setup.sprites; ++i) {
      GameObject* object = GameObject::Create("sprite");
      // A grid over the view (5.6 x 10 units), wrapping when there are many.
      const int column = i % 25;
      const int row = (i / 25) % 40;
      object->transform()->SetPosition({-2.6f + static_cast<float>(column) * 0.22f + 0.01f * (i / 1000),
                                        -4.8f + static_cast<float>(row) * 0.245f, 0});
      auto* sprite = object->AddComponent<SpriteRenderer>();
      sprite->SetSprite(frames[static_cast<std::size_t>(i) % frames.size()]);
      sprite->SetSortingOrder(i % 3);
      sprites.push_back(sprite);
    }
    if (!setup.busy) {
      return true;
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

SceneSetup SpecOf(const benchmark::State& state) {
  SceneSetup setup;
  if (state.range(0) == 0) {
    setup.sprites = 200;
    setup.busy = true;
  } else {
    setup.sprites = static_cast<int>(state.range(0));
    setup.sprite_px = static_cast<int>(state.range(1));
  }
  return setup;
}

void BM_EngineFrame(benchmark::State& state) {
  Scene scene;
  if (!scene.Build(SpecOf(state))) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  auto& service = scene.world->Service<RenderService>();
  SDL_Renderer* renderer = scene.platform->NativeRenderer();
  service.RenderFrame();  // uploads and glyphs happen once, as in a running game
  SDL_RenderFlush(renderer);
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
  if (!scene.Build(SpecOf(state))) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  SDL_Renderer* renderer = scene.platform->NativeRenderer();
  // The very pictures and places of the engine's frame, uploaded by hand in the same state.
  DrawList list;
  scene.world->Service<RenderService>().BuildFrame(list);
  std::unordered_map<std::uint64_t, SDL_Texture*> uploaded;
  struct Item {
    SDL_Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;
    SDL_Color tint;
  };
  std::vector<Item> items;
  const float view_h = scene.platform->GetScreenSize().y;
  for (const DrawQuad& quad : list.Quads()) {
    const TexturePtr& source = quad.texture ? quad.texture : Texture::White();
    SDL_Texture*& texture = uploaded[source->Id()];
    if (texture == nullptr) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source->Width(),
                                  source->Height());
      SDL_UpdateTexture(texture, nullptr, source->Pixels(), source->Width() * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, source->Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    SDL_Rect rect{0, 0, source->Width(), source->Height()};
    if (quad.source.w > 0 && quad.source.h > 0) {
      rect = {quad.source.x, quad.source.y, quad.source.w, quad.source.h};
    }
    items.push_back(
        {texture,
         rect,
         {quad.center.x - quad.size.x * 0.5f, view_h - quad.center.y - quad.size.y * 0.5f, quad.size.x,
          quad.size.y},
         {static_cast<Uint8>(quad.tint.r * 255 + 0.5f), static_cast<Uint8>(quad.tint.g * 255 + 0.5f),
          static_cast<Uint8>(quad.tint.b * 255 + 0.5f), static_cast<Uint8>(quad.tint.a * 255 + 0.5f)}});
  }
  auto paint = [&] {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(kBackground.r * 255 + 0.5f),
                           static_cast<Uint8>(kBackground.g * 255 + 0.5f),
                           static_cast<Uint8>(kBackground.b * 255 + 0.5f), 255);
    SDL_RenderClear(renderer);
    for (const Item& item : items) {
      SDL_SetTextureColorMod(item.texture, item.tint.r, item.tint.g, item.tint.b);
      SDL_SetTextureAlphaMod(item.texture, item.tint.a);
      SDL_RenderCopyF(renderer, item.texture, &item.source, &item.dest);
    }
    SDL_RenderFlush(renderer);
  };
  paint();
  for (auto _ : state) {
    paint();
  }
  for (auto& [id, texture] : uploaded) {
    SDL_DestroyTexture(texture);
  }
  state.counters["quads"] = static_cast<double>(items.size());
}

void BM_EngineBuildDrawList(benchmark::State& state) {
  Scene scene;
  SceneSetup setup;
  setup.sprites = static_cast<int>(state.range(0));
  setup.sprite_px = 8;
  setup.offscreen_platform = false;
  if (!scene.Build(setup)) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  auto& service = scene.world->Service<RenderService>();
  DrawList list;
  service.BuildFrame(list);
  for (auto _ : state) {
    service.BuildFrame(list);
    benchmark::DoNotOptimize(list.Quads().data());
  }
  state.counters["quads"] = static_cast<double>(list.Size());
}

// The same quads from the same numbers kept in a flat vector, sorted by the same key.
void BM_PlainBuildDrawList(benchmark::State& state) {
  Scene scene;
  SceneSetup setup;
  setup.sprites = static_cast<int>(state.range(0));
  setup.sprite_px = 8;
  setup.offscreen_platform = false;
  if (!scene.Build(setup)) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  struct Source {
    int order;
    Vector3 position;
    SpritePtr sprite;
  };
  std::vector<Source> sources;
  for (SpriteRenderer* renderer : scene.sprites) {
    sources.push_back(
        {renderer->GetSortingOrder(), renderer->transform()->GetPosition(), renderer->GetSprite()});
  }
  const Camera* camera = Camera::main();
  const float ppu = camera->PixelsPerUnit();
  struct Keyed {
    int order;
    std::size_t index;
    DrawQuad quad;
  };
  std::vector<Keyed> keyed;
  std::vector<DrawQuad> quads;
  for (auto _ : state) {
    keyed.clear();
    quads.clear();
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const Source& s = sources[i];
      const Vector2 size = s.sprite->WorldSize();
      const Vector3 screen = camera->WorldToScreenPoint(s.position);
      DrawQuad quad;
      quad.texture = s.sprite->texture;
      quad.source = s.sprite->rect;
      quad.center = {screen.x, screen.y};
      quad.size = {size.x * ppu, size.y * ppu};
      keyed.push_back({s.order, i, std::move(quad)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
      return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (Keyed& k : keyed) {
      quads.push_back(std::move(k.quad));
    }
    benchmark::DoNotOptimize(quads.data());
  }
  state.counters["quads"] = static_cast<double>(quads.size());
}

void FrameArgs(benchmark::internal::Benchmark* b) {
  b->Args({0, 0});  // the busy frame
  for (const int count : {100, 1000}) {
    for (const int px : {8, 64}) {
      b->Args({count, px});
    }
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_EngineFrame)->Apply(FrameArgs);
BENCHMARK(BM_PlainSdlFrame)->Apply(FrameArgs);
BENCHMARK(BM_EngineBuildDrawList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBuildDrawList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::RatioPair> pairs{{"BM_EngineFrame/0/0", "BM_PlainSdlFrame/0/0",
                                       "engine frame / plain SDL (200 sprites, 100 labels, 50 images)"}};
  for (const char* count : {"100", "1000"}) {
    for (const char* px : {"8", "64"}) {
      const std::string args = std::string(count) + "/" + px;
      pairs.push_back({"BM_EngineFrame/" + args, "BM_PlainSdlFrame/" + args,
                       std::string("engine frame / plain SDL (") + count + " sprites of " + px + " px)"});
    }
  }
  for (const char* count : {"1000", "10000"}) {
    pairs.push_back({std::string("BM_EngineBuildDrawList/") + count,
                     std::string("BM_PlainBuildDrawList/") + count,
                     std::string("engine draw list / plain sorted quads (") + count + " sprites)"});
  }
  return bench::RunWithRatios(argc, argv, pairs);
}
