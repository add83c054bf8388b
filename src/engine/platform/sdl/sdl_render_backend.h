#pragma once
// Paints DrawLists with SDL's 2D renderer on an SdlPlatform's window (or its offscreen
// surface). Textures are uploaded on first draw and kept by texture id until the picture dies;
// the alpha silhouette used for outlines and glow is made once per picture, when first needed.
// On the software renderer a texture is plain memory, and the picture's pixels move into it
// (Texture::MovePixelsTo): the picture is held once.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/software_blit.h"
#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class World;

class SdlRenderBackend final : public RenderBackend {
 public:
  explicit SdlRenderBackend(SdlPlatform& platform);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  [[nodiscard]] Vector2 ViewSize() const override;
  // Clears the window (letterbox bars black, the view `clear`) and paints the quads. The frame
  // is shown by SdlPlatform::Present; read pixels (SaveScreenshot) before that. When painting
  // only read frames, the frame is kept instead, to be painted if its pixels are asked for.
  void Render(const DrawList& list, Color clear) override;

  // An offscreen frame is seen by nobody unless its pixels are read: with this on, Render keeps
  // the frame's list, SdlPlatform::SaveScreenshot paints it first (PaintKeptFrame), and
  // Present shows nothing new when it was never painted. The pixels read are the ones painting
  // every frame gives. Off by default (benches and tests that time or read every frame).
  void SetPaintOnlyReadFrames(bool on);
  [[nodiscard]] bool PaintsOnlyReadFrames() const { return paint_only_read_; }
  // Paints the frame Render kept, if it has not been painted yet.
  void PaintKeptFrame();
  // Forgets the kept frame as it is presented; true when it had not been painted.
  bool DropKeptFrame();
  // Frames actually painted (not kept and dropped).
  [[nodiscard]] long FramesPainted() const { return frames_; }

  // The refresh rate of the display showing the window; 0 when it does not say (or offscreen).
  [[nodiscard]] int DisplayRefreshHz() const;

  [[nodiscard]] std::size_t CachedTextureCount() const { return cache_.size(); }
  // Drops every uploaded texture (they are made again on the next draw).
  void ReleaseTextures();
  // Called by the platform as it closes: nothing is drawn afterwards.
  void Detach();

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;
    std::uint32_t revision = 0;
  };
  // Clears the letterbox bars black and the view to `clear`, without blending.
  void BeginFrame(const SdlPlatform::ViewRect& view, Color clear);
  // Render's real work: the frame's pixels.
  void Paint(const DrawList& list, Color clear);
  Entry* Upload(const TexturePtr& texture);
  // Gives the picture back its pixels, then destroys the entry's textures.
  void DestroyTextures(Entry& entry);
  SDL_Texture* Silhouette(Entry& entry, const Texture& texture);
  void Sweep();
  // The window's pixels when blended fills may be written straight into them: the software
  // renderer painting the window itself at scale 1. Null otherwise.
  [[nodiscard]] SDL_Surface* DirectFillSurface() const;
  // Blends an untextured quad into `surface` within `clip`, exactly as SDL would; false when
  // SDL must draw it instead.
  bool BlendFillDirectly(SDL_Surface* surface, const SDL_FRect& dest, const SDL_Rect& clip,
                         const Color& tint);
  // Copies an upright, unflipped textured quad into `surface` (from DirectFillSurface) exactly
  // as SDL would, from the texture's own pixels; false when SDL must draw it instead.
  bool CopyDirectly(SDL_Surface* surface, const Texture& texture, const SDL_Rect& source,
                    const SDL_FRect& dest, const SDL_Rect& clip, const DrawQuad& quad);
  // The same for a scaled copy drawn at the same place in an earlier frame too: SDL samples it
  // once (sdl::ResampleLikeSdl), and it is blended from those samples after.
  bool CopyResampled(SDL_Surface* surface, const Texture& texture, const SDL_Rect& source,
                     const SDL_FRect& dest, const SDL_Rect& clip, const DrawQuad& quad);
  // Forgets the resampled copies not drawn in the frame just painted.
  void SweepResampled();

  SdlPlatform* platform_;
  SDL_Renderer* renderer_;
  bool software_ = false;
  std::unordered_map<std::uint64_t, Entry> cache_;
  struct ResampledKey {
    std::uint64_t texture = 0;
    std::uint32_t revision = 0;
    int source_x = 0, source_y = 0, source_w = 0, source_h = 0;
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ResampledKey&) const = default;
  };
  struct ResampledKeyHash {
    std::size_t operator()(const ResampledKey& key) const;
  };
  struct ResampledEntry {
    long first_frame = 0;
    long last_frame = 0;
    std::unique_ptr<sdl::Resampled> picture;  // made the second frame it is drawn
  };
  std::unordered_map<ResampledKey, ResampledEntry, ResampledKeyHash> resampled_;
  long frames_ = 0;  // painted
  bool paint_only_read_ = false;
  // The frame handed to Render and not painted, while painting only read frames.
  DrawList kept_;
  Color kept_clear_ = Color::Black();
  bool kept_unpainted_ = false;
};

// Makes the world's render pass paint on `platform` each frame; the backend lives in the
// world's RenderService until the world ends. Returns it for callers that want statistics.
SdlRenderBackend& InstallSdlRenderer(World& world, SdlPlatform& platform);

}  // namespace engine
