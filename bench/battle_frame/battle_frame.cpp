// One battle frame of the game against plain code painting the same pixels in the same state,
// on the offscreen software renderer. The frame is a full 7 x 10 board of enemies on its floor
// under the fire's darkness, the HUD's lower bar, and 30 damage numbers in the air. The game
// side renders it through the engine (scene walk, UI canvases, text, draw list, backend); the
// plain side replays the quads of that very frame the way the backend paints them: blended
// fills and unscaled or once-sampled scaled copies written straight into the window's pixels,
// the rest through SDL with the same clip, blend and scale mode, outlines and glows included.
// Before timing, the replay must leave the very bytes the game's frame left in the window, or
// the pair is refused: the ratio is then the cost of the engine and the game around the pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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
#include "engine/platform/sdl/software_blit.h"
#include "engine/platform/sdl/software_fill.h"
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

Uint8 Byte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The window's pixels, when the software renderer paints the window itself at scale 1: the
// surface the game's backend blends into directly. Null otherwise.
SDL_Surface* DirectSurface(SdlPlatform& platform) {
  SDL_Renderer* renderer = platform.NativeRenderer();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0 ||
      SDL_GetRenderTarget(renderer) != nullptr) {
    return nullptr;
  }
  float scale_x = 0;
  float scale_y = 0;
  SDL_RenderGetScale(renderer, &scale_x, &scale_y);
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer, &output_w, &output_h);
  SDL_Surface* surface = SDL_GetWindowSurface(platform.NativeWindow());
  if (scale_x != 1.0f || scale_y != 1.0f || surface == nullptr || surface->w != output_w ||
      surface->h != output_h || !sdl::CanBlendFillDirectly(*surface)) {
    return nullptr;
  }
  return surface;
}

std::vector<std::uint8_t> WindowPixels(SdlPlatform& platform) {
  SDL_Surface* surface = SDL_GetWindowSurface(platform.NativeWindow());
  if (surface == nullptr || SDL_LockSurface(surface) != 0) {
    return {};
  }
  const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
  std::vector<std::uint8_t> copy(bytes, bytes + static_cast<std::size_t>(surface->pitch) * surface->h);
  SDL_UnlockSurface(surface);
  return copy;
}

// One quad of the frame as plain code paints it: its clip, rectangles and modulation worked out
// once, its texture uploaded once, and a scaled copy sampled once, as the backend keeps the
// samples of a picture that stays where it is.
struct PlainQuad {
  SDL_Rect clip{};
  SDL_FRect dest{};
  SDL_Rect source{};
  const Texture* texture = nullptr;  // null: a solid fill
  SDL_Texture* picture = nullptr;
  SDL_Texture* silhouette = nullptr;  // the picture's alpha in white, for outlines and glows
  Color tint;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  bool additive = false;
  bool upright = true;  // neither turned nor flipped
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Color outline = Color::Clear();
  float outline_width = 0;
  Color emission = Color::Clear();
  std::unique_ptr<sdl::Resampled> resampled;
};

// The frame's quads replayed on the same renderer by plain code that makes the calls the
// backend makes: blended fills and unscaled or resampled copies written straight into the
// window's pixels (the same arithmetic, the same pixels), everything else through SDL with the
// same clip, blend mode, modulation and scale mode. It has no scene, no canvases, no text and
// no draw list to build: the least any program does for these pixels.
class PlainFrame {
 public:
  PlainFrame(SdlPlatform& platform, const DrawList& list, Color clear)
      : renderer_(platform.NativeRenderer()), surface_(DirectSurface(platform)), clear_(clear) {
    const Vector2 view = platform.GetScreenSize();
    const SDL_Rect whole{0, 0, static_cast<int>(view.x), static_cast<int>(view.y)};
    for (const DrawQuad& quad : list.Quads()) {
      PlainQuad item;
      item.clip = whole;
      if (quad.clip) {
        const RectF& c = *quad.clip;
        const int x0 = std::max(0, static_cast<int>(std::floor(c.x)));
        const int x1 = std::min(whole.w, static_cast<int>(std::ceil(c.xMax())));
        const int y0 = std::max(0, whole.h - static_cast<int>(std::ceil(c.yMax())));
        const int y1 = std::min(whole.h, whole.h - static_cast<int>(std::floor(c.y)));
        if (x1 <= x0 || y1 <= y0) {
          continue;
        }
        item.clip = {x0, y0, x1 - x0, y1 - y0};
      }
      item.dest = {quad.center.x - quad.size.x * 0.5f, view.y - quad.center.y - quad.size.y * 0.5f,
                   quad.size.x, quad.size.y};
      item.tint = quad.tint;
      item.r = Byte(quad.tint.r);
      item.g = Byte(quad.tint.g);
      item.b = Byte(quad.tint.b);
      item.a = Byte(quad.tint.a);
      item.additive = quad.blend == BlendMode::Additive;
      item.angle = -quad.rotation;
      item.flip = static_cast<SDL_RendererFlip>((quad.flip_x ? SDL_FLIP_HORIZONTAL : 0) |
                                                (quad.flip_y ? SDL_FLIP_VERTICAL : 0));
      item.upright = quad.rotation == 0 && item.flip == SDL_FLIP_NONE;
      if (!quad.texture && quad.rotation == 0) {
        items_.push_back(std::move(item));
        continue;
      }
      const Texture& texture = quad.texture ? *quad.texture : *Texture::White();
      item.texture = &texture;
      item.source = {0, 0, texture.Width(), texture.Height()};
      if (quad.source.w > 0 && quad.source.h > 0) {
        item.source = {quad.source.x, quad.source.y, quad.source.w, quad.source.h};
      }
      if (quad.texture && quad.outline.a > 0 && quad.outline_width > 0) {
        item.outline = quad.outline;
        item.outline_width = quad.outline_width;
      }
      if (quad.texture && quad.emission.a > 0 &&
          (quad.emission.r > 0 || quad.emission.g > 0 || quad.emission.b > 0)) {
        item.emission = quad.emission;
      }
      Upload(item, texture);
      const bool modulated = quad.tint.r < 1 || quad.tint.g < 1 || quad.tint.b < 1 || quad.tint.a < 1;
      if (surface_ != nullptr && item.upright && item.outline_width == 0 && item.emission.a == 0 &&
          !(texture.Smooth() && !modulated && !item.additive)) {
        auto resampled = std::make_unique<sdl::Resampled>();
        if (sdl::ResampleLikeSdl(texture.Pixels(), texture.Width(), texture.Height(), item.source, item.dest,
                                 texture.Smooth(), *resampled)) {
          item.resampled = std::move(resampled);
        }
      }
      items_.push_back(std::move(item));
    }
  }

  ~PlainFrame() {
    for (auto& [id, textures] : uploaded_) {
      SDL_DestroyTexture(textures.first);
      SDL_DestroyTexture(textures.second);
    }
  }
  PlainFrame(const PlainFrame&) = delete;
  PlainFrame& operator=(const PlainFrame&) = delete;

  [[nodiscard]] std::size_t Size() const { return items_.size(); }

  void Paint() {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(clear_.r), Byte(clear_.g), Byte(clear_.b), 255);
    SDL_RenderClear(renderer_);
    SDL_Rect current{-1, -1, -1, -1};
    for (const PlainQuad& item : items_) {
      if (item.clip.x != current.x || item.clip.y != current.y || item.clip.w != current.w ||
          item.clip.h != current.h) {
        current = item.clip;
        SDL_RenderSetClipRect(renderer_, &current);
      }
      if (item.texture == nullptr) {
        if (!item.additive && FillDirectly(item)) {
          continue;
        }
        SDL_SetRenderDrawBlendMode(renderer_, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, item.a);
        SDL_RenderFillRectF(renderer_, &item.dest);
        continue;
      }
      if (CopyDirectly(item)) {
        continue;
      }
      PaintThroughSdl(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
  }

 private:
  void Upload(PlainQuad& item, const Texture& source) {
    auto& textures = uploaded_[source.Id()];
    if (textures.first == nullptr) {
      textures.first = MakeTexture(source, false);
      textures.second = MakeTexture(source, true);
    }
    item.picture = textures.first;
    item.silhouette = textures.second;
  }

  SDL_Texture* MakeTexture(const Texture& source, bool white) {
    std::vector<std::uint8_t> pixels(
        source.Pixels(), source.Pixels() + static_cast<std::size_t>(source.Width()) * source.Height() * 4);
    if (white) {
      for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             std::max(1, source.Width()), std::max(1, source.Height()));
    SDL_UpdateTexture(texture, nullptr, pixels.data(), source.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, source.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture;
  }

  bool FillDirectly(const PlainQuad& item) {
    const SDL_FRect& d = item.dest;
    if (surface_ == nullptr || d.w < 1 || d.h < 1 || std::floor(d.x) != d.x || std::floor(d.y) != d.y ||
        std::floor(d.w) != d.w || std::floor(d.h) != d.h) {
      return false;
    }
    const SDL_Rect rect{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                        static_cast<int>(d.h)};
    SDL_Rect inside;
    if (SDL_IntersectRect(&rect, &item.clip, &inside) == SDL_FALSE) {
      return true;
    }
    SDL_RenderFlush(renderer_);
    return sdl::BlendFillRect(*surface_, inside, item.r, item.g, item.b, item.a);
  }

  bool CopyDirectly(const PlainQuad& item) {
    if (surface_ == nullptr || !item.upright || item.outline_width > 0 || item.emission.a > 0) {
      return false;
    }
    const sdl::CopyBlend blend = item.additive ? sdl::CopyBlend::Add : sdl::CopyBlend::Blend;
    SDL_RenderFlush(renderer_);
    if (sdl::BlendCopy(*surface_, item.clip, item.texture->Pixels(), item.texture->Width() * 4, item.source,
                       sdl::CopyDestination(item.dest), item.r, item.g, item.b, item.a, blend)) {
      return true;
    }
    return item.resampled &&
           sdl::BlendResampled(*surface_, item.clip, *item.resampled, item.r, item.g, item.b, item.a, blend);
  }

  void PaintThroughSdl(const PlainQuad& item) {
    const auto draw = [&](SDL_Texture* texture, const SDL_FRect& where) {
      if (item.upright) {
        SDL_RenderCopyF(renderer_, texture, &item.source, &where);
      } else {
        SDL_RenderCopyExF(renderer_, texture, &item.source, &where, item.angle, nullptr, item.flip);
      }
    };
    if (item.outline_width > 0) {
      SDL_SetTextureBlendMode(item.silhouette, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(item.silhouette, Byte(item.outline.r), Byte(item.outline.g),
                             Byte(item.outline.b));
      SDL_SetTextureAlphaMod(item.silhouette, Byte(item.outline.a * item.tint.a));
      const float w = item.outline_width;
      const float d = w * 0.7071f;
      const float offsets[8][2] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
      for (const auto& offset : offsets) {
        draw(item.silhouette, {item.dest.x + offset[0], item.dest.y - offset[1], item.dest.w, item.dest.h});
      }
    }
    SDL_SetTextureBlendMode(item.picture, item.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(item.picture, item.r, item.g, item.b);
    SDL_SetTextureAlphaMod(item.picture, item.a);
    draw(item.picture, item.dest);
    if (item.emission.a > 0) {
      SDL_SetTextureBlendMode(item.silhouette, SDL_BLENDMODE_ADD);
      SDL_SetTextureColorMod(item.silhouette, Byte(item.emission.r), Byte(item.emission.g),
                             Byte(item.emission.b));
      SDL_SetTextureAlphaMod(item.silhouette, Byte(item.emission.a * item.tint.a));
      draw(item.silhouette, item.dest);
    }
  }

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  Color clear_;
  std::vector<PlainQuad> items_;
  std::unordered_map<std::uint64_t, std::pair<SDL_Texture*, SDL_Texture*>> uploaded_;
};

void BM_PlainSdlBattleFrame(benchmark::State& state) {
  Battle battle;
  if (!battle.Build()) {
    state.SkipWithError(battle.error.c_str());
    return;
  }
  // The game's own frame first, twice so its backend samples its still scaled copies once:
  // the replay must put the very same bytes in the window, or it is not the same work.
  auto& service = battle.world->Service<RenderService>();
  service.RenderFrame();
  service.RenderFrame();
  SDL_RenderFlush(battle.platform->NativeRenderer());
  const std::vector<std::uint8_t> game_pixels = WindowPixels(*battle.platform);
  DrawList list;
  service.BuildFrame(list);
  PlainFrame plain(*battle.platform, list, Camera::main()->GetBackgroundColor());
  plain.Paint();
  if (WindowPixels(*battle.platform) != game_pixels) {
    state.SkipWithError("the plain replay does not paint the game's pixels");
    return;
  }
  for (auto _ : state) {
    plain.Paint();
  }
  state.counters["quads"] = static_cast<double>(plain.Size());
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
