// One battle frame of the game against plain SDL drawing the same pictures in the same state,
// on the offscreen software renderer. The frame is a full 7 x 10 board of enemies on its floor
// under the fire's darkness, the HUD's lower bar, and 30 damage numbers in the air. The game
// side renders it through the engine (scene walk, UI canvases, text, draw list, backend); the
// plain side replays the quads of that very frame with the calls the SDL backend makes for
// them, outlines and glows included, from textures uploaded once in the same format, blend
// and scale mode. That is the least any program can do for the same pixels, so the ratio is
// the cost of the engine and the game around them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game_setup.h"
#include "common/ratio_reporter.h"
#include "engine/assets/image_decoder.h"
#include "engine/assets/paths.h"
#include "engine/platform/sdl/sdl_font.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/sdl_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/tables/binary_data_mgr.h"
#include "game/ui/hud/ui_damage_manager.h"

namespace {

using namespace engine;
using namespace torchfall;

constexpr int kDamageNumbers = 30;
// The board's enemies, in turn: slime, bat, rat, goblin.
constexpr std::int32_t kEnemies[] = {1001, 1002, 1003, 1004};

// The battle of one benchmark, built before its timing loop and left standing still.
struct Battle {
  std::unique_ptr<SdlPlatform> platform;
  std::unique_ptr<Installation<ImageDecoder>> decoder;
  std::unique_ptr<Installation<FontProvider>> font;
  std::unique_ptr<app::GameInstallation> game;
  std::unique_ptr<World> world;
  std::unique_ptr<FrameLoop> loop;
  std::filesystem::path data_dir;
  std::string error;

  ~Battle() {
    loop.reset();
    world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
  }

  bool Build() {
    SdlPlatformOptions options;
    options.offscreen = true;
    platform = SdlPlatform::Create(options, error);
    if (!platform) {
      return false;
    }
    std::shared_ptr<FontProvider> chinese = OpenChineseFont(error);
    if (!chinese) {
      return false;
    }
    font = std::make_unique<Installation<FontProvider>>(std::move(chinese));
    decoder = std::make_unique<Installation<ImageDecoder>>(sdl::MakeImageDecoder());
    game = std::make_unique<app::GameInstallation>();
    world = std::make_unique<World>();
    world->Service<PlatformService>().Attach(platform.get());
    InstallSdlRenderer(*world, *platform);
    loop = std::make_unique<FrameLoop>(*world);
    Paths::SetAssetRoot(TORCHFALL_BUILT_ASSETS);
    data_dir =
        std::filesystem::temp_directory_path() / ("torchfall-bench-battle-" + std::to_string(::getpid()));
    BinaryDataMgr::SetPersistentDataPath(data_dir);
    if (!BinaryDataMgr::GetInstance()->LoadInsConfigure()) {
      error = "the tables did not load";
      return false;
    }
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    camera->SetOrthographicSize(8.6f);
    camera->SetBackgroundColor({0.043f, 0.039f, 0.059f, 1});
    camera->SetIsMain(true);
    GameMgr* manager = GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    BattleMgr* battle = manager->GameStart();
    if (battle == nullptr) {
      error = "the battle did not start";
      return false;
    }
    loop->Advance(2.0f);  // the first level has fallen into place
    EnemyManager& owner = *battle->EnemyMgr;
    int placed = 0;
    for (std::int32_t x = 0; x < battle->MapMgr->MapSizeX; ++x) {
      for (std::int32_t y = 0; y < battle->MapMgr->MapSizeY; ++y) {
        if (owner.GetBoard().NodeAt(x, y) != nullptr) {
          continue;
        }
        GameObject* node = owner.InsEnemyNode(kEnemies[placed++ % 4], 0, false, true, true, true);
        if (node != nullptr) {
          owner.AddMap(node, x, y);
        }
      }
    }
    loop->Advance(2.0f);
    for (int i = 0; i < kDamageNumbers; ++i) {
      const Vector3 cell = battle->MapMgr->CellWorldPosition({i % 7, (i * 3) % 10});
      UIDamageManager::GetInstance()->AddUIObj(
          AddUIDamgaeData(i, 10 + i, nullptr, i % 3 == 0 ? Color::Red() : Color::Clear(), 0.012f),
          cell + Vector3{0, 0, 5});
    }
    loop->Advance(0.2f);  // every number in the air, grown and fading
    return true;
  }
};

void BM_GameBattleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.Build()) {
    state.SkipWithError(battle.error.c_str());
    return;
  }
  auto& service = battle.world->Service<RenderService>();
  SDL_Renderer* renderer = battle.platform->NativeRenderer();
  service.RenderFrame();
  SDL_RenderFlush(renderer);
  for (auto _ : state) {
    service.RenderFrame();
    SDL_RenderFlush(renderer);
  }
  DrawList list;
  service.BuildFrame(list);
  state.counters["quads"] = static_cast<double>(list.Size());
}

Uint8 Byte(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); }

void BM_PlainSdlBattleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.Build()) {
    state.SkipWithError(battle.error.c_str());
    return;
  }
  SDL_Renderer* renderer = battle.platform->NativeRenderer();
  DrawList list;
  battle.world->Service<RenderService>().BuildFrame(list);
  const Color clear = Camera::main()->GetBackgroundColor();
  struct Uploaded {
    SDL_Texture* picture = nullptr;
    SDL_Texture* silhouette = nullptr;  // the picture's alpha in white, for outlines and glows
  };
  std::unordered_map<std::uint64_t, Uploaded> uploaded;
  const auto upload = [renderer](const Texture& source, bool white) {
    std::vector<std::uint8_t> pixels(source.Pixels(), source.Pixels() + source.Width() * source.Height() * 4);
    if (white) {
      for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             source.Width(), source.Height());
    SDL_UpdateTexture(texture, nullptr, pixels.data(), source.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, source.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
  };
  struct Item {
    Uploaded textures;
    bool fill = false;
    bool additive = false;
    SDL_Rect source{};
    SDL_FRect dest{};
    Color tint;
    Color outline;
    float outline_width = 0;
    Color emission;
  };
  std::vector<Item> items;
  const float view_h = battle.platform->GetScreenSize().y;
  for (const DrawQuad& quad : list.Quads()) {
    Item item;
    item.dest = {quad.center.x - quad.size.x * 0.5f, view_h - quad.center.y - quad.size.y * 0.5f, quad.size.x,
                 quad.size.y};
    item.tint = quad.tint;
    item.additive = quad.blend == BlendMode::Additive;
    if (!quad.texture) {
      item.fill = true;
      items.push_back(item);
      continue;
    }
    Uploaded& textures = uploaded[quad.texture->Id()];
    if (textures.picture == nullptr) {
      textures.picture = upload(*quad.texture, false);
      textures.silhouette = upload(*quad.texture, true);
    }
    item.textures = textures;
    item.source = {0, 0, quad.texture->Width(), quad.texture->Height()};
    if (quad.source.w > 0 && quad.source.h > 0) {
      item.source = {quad.source.x, quad.source.y, quad.source.w, quad.source.h};
    }
    if (quad.outline.a > 0 && quad.outline_width > 0) {
      item.outline = quad.outline;
      item.outline_width = quad.outline_width;
    }
    if (quad.emission.a > 0 && (quad.emission.r > 0 || quad.emission.g > 0 || quad.emission.b > 0)) {
      item.emission = quad.emission;
    }
    items.push_back(item);
  }
  const auto paint = [&] {
    SDL_SetRenderDrawColor(renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer);
    for (const Item& item : items) {
      if (item.fill) {
        SDL_SetRenderDrawBlendMode(renderer, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Byte(item.tint.r), Byte(item.tint.g), Byte(item.tint.b),
                               Byte(item.tint.a));
        SDL_RenderFillRectF(renderer, &item.dest);
        continue;
      }
      if (item.outline_width > 0) {
        SDL_Texture* silhouette = item.textures.silhouette;
        SDL_SetTextureBlendMode(silhouette, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(silhouette, Byte(item.outline.r), Byte(item.outline.g), Byte(item.outline.b));
        SDL_SetTextureAlphaMod(silhouette, Byte(item.outline.a * item.tint.a));
        const float w = item.outline_width;
        const float d = w * 0.7071f;
        const float offsets[8][2] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const auto& offset : offsets) {
          const SDL_FRect at{item.dest.x + offset[0], item.dest.y - offset[1], item.dest.w, item.dest.h};
          SDL_RenderCopyF(renderer, silhouette, &item.source, &at);
        }
      }
      SDL_Texture* picture = item.textures.picture;
      SDL_SetTextureBlendMode(picture, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(picture, Byte(item.tint.r), Byte(item.tint.g), Byte(item.tint.b));
      SDL_SetTextureAlphaMod(picture, Byte(item.tint.a));
      SDL_RenderCopyF(renderer, picture, &item.source, &item.dest);
      if (item.emission.a > 0) {
        SDL_Texture* silhouette = item.textures.silhouette;
        SDL_SetTextureBlendMode(silhouette, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(silhouette, Byte(item.emission.r), Byte(item.emission.g),
                               Byte(item.emission.b));
        SDL_SetTextureAlphaMod(silhouette, Byte(item.emission.a * item.tint.a));
        SDL_RenderCopyF(renderer, silhouette, &item.source, &item.dest);
      }
    }
    SDL_RenderFlush(renderer);
  };
  paint();
  for (auto _ : state) {
    paint();
  }
  for (auto& [id, textures] : uploaded) {
    SDL_DestroyTexture(textures.picture);
    SDL_DestroyTexture(textures.silhouette);
  }
  state.counters["quads"] = static_cast<double>(items.size());
}

BENCHMARK(BM_GameBattleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlBattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::RatioPair> pairs{
      {"BM_GameBattleFrame", "BM_PlainSdlBattleFrame",
       "game battle frame / plain SDL (7 x 10 board, HUD, 30 damage numbers)"}};
  return bench::RunWithRatios(argc, argv, pairs);
}
