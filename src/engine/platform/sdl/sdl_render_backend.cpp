/*
 * Paints a frame's list of quads through SDL's renderer, and writes straight into the window's
 * surface where the software renderer allows it. Render either paints at once or keeps the list
 * until PaintKeptFrame asks for it. Paint clears the view, then tries for each quad the direct
 * fill or the two direct copies before it falls back to SDL with a texture from Upload. Textures
 * are cached by picture id and revision, stretched pictures by their exact place. The direct paths
 * flush SDL's queue before they write, which keeps the quads in list order.
 */
#include "engine/platform/sdl/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/software_blit.h"
#include "engine/platform/sdl/software_fill.h"
#include "engine/render/render_service.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

Uint8 ToByte(float component) {
  return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::uint8_t* pixels,
                         bool smooth) {
  // SDL refuses a texture without area, so an empty picture gets one of at least 1 x 1.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           std::max(1, width), std::max(1, height));
  if (texture == nullptr) {
    return nullptr;
  }
  // An empty picture has no pixels to upload. The others come in tight rows of four bytes per
  // pixel.
  if (width > 0 && height > 0) {
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

// The software renderer keeps a texture as a plain surface in memory, which a streaming texture
// hands out when locked: the texture comes back locked, `memory` pointing at room for the
// pixels in tight rows. The caller writes them there once and unlocks it; SDL only ever reads
// them after, and they stay put until the texture goes. Null (and no texture) when the renderer
// cannot give such room.
SDL_Texture* MakeLendingTexture(SDL_Renderer* renderer, int width, int height, bool smooth,
                                std::uint8_t*& memory) {
  // Callers tell success by `memory`, so it is null on every path that fails.
  memory = nullptr;
  if (width <= 0 || height <= 0) {
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    return nullptr;
  }
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  // Pictures are written as one run of width * 4 bytes per row. With 100 pixels a row must take
  // exactly 400 bytes; padding would shift each row after the first.
  if (static_cast<std::size_t>(pitch) != static_cast<std::size_t>(width) * 4) {
    SDL_UnlockTexture(texture);
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  memory = static_cast<std::uint8_t*>(locked);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

// The destination of a quad in output pixels (origin top left), before rotation.
SDL_FRect Destination(const DrawQuad& quad, const SdlPlatform::ViewRect& view, Vector2 shift = {}) {
  // Quads are placed by their centre with y up, SDL by the top left corner with y down. In a view
  // 960 high at y 0, a quad 40 high centred at y 100 starts at 960 - 100 - 20 = 840. `shift` is in
  // the quad's directions, y up.
  return {static_cast<float>(view.x) + quad.center.x + shift.x - quad.size.x * 0.5f,
          static_cast<float>(view.y + view.h) - (quad.center.y + shift.y) - quad.size.y * 0.5f, quad.size.x,
          quad.size.y};
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SdlPlatform& platform)
    : platform_(&platform), renderer_(platform.NativeRenderer()) {
  platform.AddRenderBackend(this);
  SDL_RendererInfo info;
  // The flags are read only when SDL filled `info`. Without a renderer, or when the query fails,
  // the backend counts as not software and the direct paths stay off.
  software_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Gives the window's surface when writing pixels there lands where SDL's own drawing would, or
// null. Paint asks once per frame, and null sends all its quads through SDL.
SDL_Surface* SdlRenderBackend::DirectFillSurface() const {
  // With a render target set, SDL draws into that texture and not into the window.
  if (!software_ || platform_ == nullptr || SDL_GetRenderTarget(renderer_) != nullptr) {
    return nullptr;
  }
  float scale_x = 0;
  float scale_y = 0;
  SDL_RenderGetScale(renderer_, &scale_x, &scale_y);
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  SDL_Surface* surface = SDL_GetWindowSurface(platform_->NativeWindow());
  // Destinations are in output pixels. Under a scale, or on a surface of another size than the
  // output, the same numbers would mean other pixels.
  if (scale_x != 1.0f || scale_y != 1.0f || surface == nullptr || surface->w != output_w ||
      surface->h != output_h || !sdl::CanBlendFillDirectly(*surface)) {
    return nullptr;
  }
  return surface;
}

// True means the quad is dealt with, even if nothing of it was visible; false means that SDL must
// still draw it.
bool SdlRenderBackend::BlendFillDirectly(SDL_Surface* surface, const SDL_FRect& dest, const SDL_Rect& clip,
                                         const Color& tint) {
  // Only whole-pixel rectangles: SDL truncates the others in its own way.
  if (surface == nullptr || dest.w < 1 || dest.h < 1 || std::floor(dest.x) != dest.x ||
      std::floor(dest.y) != dest.y || std::floor(dest.w) != dest.w || std::floor(dest.h) != dest.h ||
      std::abs(dest.x) > 1e6f || std::abs(dest.y) > 1e6f || dest.w > 1e6f || dest.h > 1e6f) {
    return false;
  }
  // The casts lose nothing: the values are whole, and the limit of a million keeps them and their
  // sums well inside an int.
  const SDL_Rect rect{static_cast<int>(dest.x), static_cast<int>(dest.y), static_cast<int>(dest.w),
                      static_cast<int>(dest.h)};
  SDL_Rect inside;
  if (SDL_IntersectRect(&rect, &clip, &inside) == SDL_FALSE) {
    return true;  // SDL would paint nothing either
  }
  SDL_RenderFlush(renderer_);  // what is queued lands first
  return sdl::BlendFillRect(*surface, inside, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a));
}

// Copies a picture from its own pixels, without a texture. False passes the quad on to
// CopyResampled, also when BlendCopy itself declines.
bool SdlRenderBackend::CopyDirectly(SDL_Surface* surface, const Texture& texture, const SDL_Rect& source,
                                    const SDL_FRect& dest, const SDL_Rect& clip, const DrawQuad& quad) {
  // The copy reads the picture's memory directly, so a source rectangle that reaches past its
  // edges is refused here.
  if (surface == nullptr || texture.Pixels() == nullptr || source.x < 0 || source.y < 0 ||
      source.x + source.w > texture.Width() || source.y + source.h > texture.Height() ||
      std::abs(dest.x) > 1e6f || std::abs(dest.y) > 1e6f || dest.w > 1e6f || dest.h > 1e6f) {
    return false;
  }
  SDL_RenderFlush(renderer_);  // what is queued lands first
  return sdl::BlendCopy(*surface, clip, texture.Pixels(), texture.Width() * 4, source,
                        sdl::CopyDestination(dest), ToByte(quad.tint.r), ToByte(quad.tint.g),
                        ToByte(quad.tint.b), ToByte(quad.tint.a),
                        quad.blend == BlendMode::Additive ? sdl::CopyBlend::Add : sdl::CopyBlend::Blend);
}

// Mixes in each part of the key one after the other, so that swapped values, such as a source at
// 1, 2 and one at 2, 1, normally hash apart.
std::size_t SdlRenderBackend::ResampledKeyHash::operator()(const ResampledKey& key) const {
  std::size_t hash = std::hash<std::uint64_t>{}(key.texture);
  const auto mix = [&hash](std::size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  mix(key.revision);
  for (const int part : {key.source_x, key.source_y, key.source_w, key.source_h}) {
    mix(std::hash<int>{}(part));
  }
  for (const float part : {key.x, key.y, key.w, key.h}) {
    mix(std::hash<float>{}(part));
  }
  return hash;
}

// Draws a stretched picture from a stored resampling that is made once and blended again each
// frame. It pays only for pictures that stand still, so the work starts in the second frame in a
// row with the same key. First drawn in frame 11, a picture goes through SDL then and is resampled
// in frame 12.
bool SdlRenderBackend::CopyResampled(SDL_Surface* surface, const Texture& texture, const SDL_Rect& source,
                                     const SDL_FRect& dest, const SDL_Rect& clip, const DrawQuad& quad) {
  const bool modulated = quad.tint.r < 1 || quad.tint.g < 1 || quad.tint.b < 1 || quad.tint.a < 1;
  // A smooth picture SDL stretches first, then blends unmodulated through its faster path
  // with its own rounding: SDL draws those itself.
  if (surface == nullptr || texture.Pixels() == nullptr ||
      (texture.Smooth() && !modulated && quad.blend != BlendMode::Additive)) {
    return false;
  }
  // The place is compared exactly: a quad that moves by a fraction of a pixel has a new key each
  // frame and stays with SDL. The revision keeps changed pixels from matching an old resampling.
  const ResampledKey key{
      texture.Id(), texture.Revision(), source.x, source.y, source.w, source.h, dest.x, dest.y, dest.w,
      dest.h};
  ResampledEntry& entry = resampled_[key];
  const long now = frames_ + 1;  // frames_ counts the frames finished
  // Zero marks an entry made just now. Drawing the same key twice in its first frame leaves
  // first_frame alone, and both draws go to SDL.
  if (entry.last_frame == 0) {
    entry.first_frame = now;
  }
  entry.last_frame = now;
  if (entry.first_frame == now) {
    return false;  // first drawn this frame: it may be moving
  }
  // No picture means not tried yet; a picture with empty pixels means tried and refused. That
  // keeps a refused one from being tried again each frame while its entry lives.
  if (!entry.picture) {
    entry.picture = std::make_unique<sdl::Resampled>();
    if (!sdl::ResampleLikeSdl(texture.Pixels(), texture.Width(), texture.Height(), source, dest,
                              texture.Smooth(), *entry.picture)) {
      entry.picture->pixels.clear();  // SDL draws it itself from now on
    }
  }
  if (entry.picture->pixels.empty()) {
    return false;
  }
  SDL_RenderFlush(renderer_);  // what is queued lands first
  return sdl::BlendResampled(*surface, clip, *entry.picture, ToByte(quad.tint.r), ToByte(quad.tint.g),
                             ToByte(quad.tint.b), ToByte(quad.tint.a),
                             quad.blend == BlendMode::Additive ? sdl::CopyBlend::Add : sdl::CopyBlend::Blend);
}

// Drops the entries that the frame just painted did not use. One last drawn in frame 7 goes at the
// end of frame 8, and if the picture returns later its wait starts anew.
void SdlRenderBackend::SweepResampled() {
  // Called after frames_ counted this frame: entries drawn in it have last_frame == frames_.
  for (auto it = resampled_.begin(); it != resampled_.end();) {
    if (it->second.last_frame < frames_) {
      it = resampled_.erase(it);
    } else {
      ++it;
    }
  }
}

SdlRenderBackend::~SdlRenderBackend() {
  ReleaseTextures();
  // Null after Detach, which has already taken this backend off the platform's list.
  if (platform_ != nullptr) {
    platform_->RemoveRenderBackend(this);
  }
}

// Empties both caches. The backend stays usable: the next Upload finds no texture and makes one.
void SdlRenderBackend::ReleaseTextures() {
  resampled_.clear();
  for (auto& [id, entry] : cache_) {
    DestroyTextures(entry);
  }
  cache_.clear();
}

void SdlRenderBackend::DestroyTextures(Entry& entry) {
  // One picture at a time takes its pixels back before they go: never all of them twice.
  if (const std::shared_ptr<const Texture> source = entry.source.lock()) {
    // This has to come before the texture is destroyed, because the picture's pixels may live in
    // the texture's memory (see Upload).
    source->ReturnPixels(this);
  }
  if (entry.texture != nullptr) {
    SDL_DestroyTexture(entry.texture);
    // Cleared pointers let Upload refill the same entry, and make Silhouette cut a new one for the
    // new revision.
    entry.texture = nullptr;
  }
  if (entry.silhouette != nullptr) {
    SDL_DestroyTexture(entry.silhouette);
    entry.silhouette = nullptr;
  }
}

// Cuts the tie to a platform that is ending. It must run while the renderer still exists, since
// lent pixels are fetched back from its textures. Afterwards Paint does nothing and ViewSize
// answers with a fixed size.
void SdlRenderBackend::Detach() {
  // The renderer goes with the platform, and every texture with it.
  for (auto& [id, entry] : cache_) {
    if (const std::shared_ptr<const Texture> source = entry.source.lock()) {
      source->ReturnPixels(this);
    }
  }
  if (platform_ != nullptr) {
    platform_->RemoveRenderBackend(this);
  }
  platform_ = nullptr;
  renderer_ = nullptr;
}

Vector2 SdlRenderBackend::ViewSize() const {
  return platform_ != nullptr ? platform_->GetScreenSize() : Vector2{540, 960};
}

// Zero stands for an unknown rate: no platform, a headless one, or a display that SDL cannot
// describe. SDL itself also reports 0 for a rate it does not know.
int SdlRenderBackend::DisplayRefreshHz() const {
  if (platform_ == nullptr || platform_->IsHeadless()) {
    return 0;
  }
  const int display = SDL_GetWindowDisplayIndex(platform_->NativeWindow());
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
    return 0;
  }
  return mode.refresh_rate;
}

// Finds or makes the texture for a picture's current revision. On the software renderer the
// picture's pixels move into the texture's memory where possible, so that they are not held twice.
// Null when SDL gives no texture; the next call then tries again.
SdlRenderBackend::Entry* SdlRenderBackend::Upload(const TexturePtr& texture) {
  Entry& entry = cache_[texture->Id()];
  if (entry.texture == nullptr || entry.revision != texture->Revision()) {
    // The old texture hands its pixels back first, as the new one is filled from them. The
    // silhouette goes too, since it was cut from the old revision.
    DestroyTextures(entry);
    std::uint8_t* memory = nullptr;
    if (software_) {
      entry.texture =
          MakeLendingTexture(renderer_, texture->Width(), texture->Height(), texture->Smooth(), memory);
    }
    // Null on a renderer that is not software, or when the software one could not lend tight rows;
    // then an ordinary texture is made from a copy.
    if (memory != nullptr) {
      // `this` names the borrower, the same one ReturnPixels is given later. If the picture does
      // not move its pixels they are copied: 64 x 32 takes 8192 bytes.
      if (!texture->MovePixelsTo(memory, this)) {
        std::copy_n(texture->Pixels(), static_cast<std::size_t>(texture->Width()) * texture->Height() * 4,
                    memory);
      }
      // SDL does not draw from a locked texture, so it is unlocked once the pixels are in place.
      SDL_UnlockTexture(entry.texture);
    } else {
      entry.texture =
          MakeTexture(renderer_, texture->Width(), texture->Height(), texture->Pixels(), texture->Smooth());
    }
    entry.revision = texture->Revision();
    // A weak reference: the cache does not keep a picture alive, and Sweep can see when it is
    // gone.
    entry.source = texture;
  }
  return entry.texture != nullptr ? &entry : nullptr;
}

// Makes a white copy of the picture with its alpha, on first use. SDL's colour modulation
// multiplies, so white takes on exactly the colour set, and one silhouette serves outlines and
// glows of any colour.
SDL_Texture* SdlRenderBackend::Silhouette(Entry& entry, const Texture& texture) {
  if (entry.silhouette == nullptr) {
    const std::size_t size = static_cast<std::size_t>(texture.Width()) * texture.Height() * 4;
    const auto whiten = [&texture, size](std::uint8_t* white) {
      const std::uint8_t* source = texture.Pixels();
      std::fill_n(white, size, std::uint8_t{255});
      // Alpha is the fourth byte of each pixel: 10, 20, 30, 128 becomes 255, 255, 255, 128.
      for (std::size_t i = 3; i < size; i += 4) {
        white[i] = source[i];
      }
    };
    // Straight into the software renderer's memory: no picture-sized buffer on the way.
    std::uint8_t* memory = nullptr;
    if (software_) {
      entry.silhouette =
          MakeLendingTexture(renderer_, texture.Width(), texture.Height(), texture.Smooth(), memory);
    }
    if (memory != nullptr) {
      whiten(memory);
      SDL_UnlockTexture(entry.silhouette);
    } else {
      std::vector<std::uint8_t> white(size);
      whiten(white.data());
      entry.silhouette =
          MakeTexture(renderer_, texture.Width(), texture.Height(), white.data(), texture.Smooth());
    }
  }
  return entry.silhouette;
}

// Frees the textures of pictures that no longer exist. Paint calls it after its loop, when no
// entry is in use.
void SdlRenderBackend::Sweep() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.source.expired()) {
      DestroyTextures(it->second);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderBackend::BeginFrame(const SdlPlatform::ViewRect& view, Color clear) {
  // A plain clear: filling the view with blending on costs several times as much on the
  // software renderer, for the same opaque pixels.
  SDL_RenderSetViewport(renderer_, nullptr);
  // SDL's clear ignores viewport and clip, but the fill of the view further down obeys both, so
  // leftovers from earlier drawing would cut or shift it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  int output_w = 0;
  int output_h = 0;
  SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
  // True when the view leaves any part of the output uncovered. A view 608 wide at x 656 in an
  // output of 1920 leaves bars of 656 on both sides.
  const bool letterboxed = view.x != 0 || view.y != 0 || view.w != output_w || view.h != output_h;
  const Uint8 r = ToByte(clear.r);
  const Uint8 g = ToByte(clear.g);
  const Uint8 b = ToByte(clear.b);
  if (!letterboxed) {
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  // The whole output turns black first and the view is filled over it; what remains black is the
  // bars.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect rect{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
  SDL_RenderFillRect(renderer_, &rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::SetPaintOnlyReadFrames(bool on) {
  if (!on) {
    PaintKeptFrame();  // the window holds the last frame, as if every frame had been painted
    kept_.Clear();
  }
  paint_only_read_ = on;
}

// While frames are kept, a new one replaces the last, so a frame nobody asked for costs a copy of
// its list and no painting.
void SdlRenderBackend::Render(const DrawList& list, Color clear) {
  if (paint_only_read_) {
    // A copy of the list (its capacity kept from frame to frame) holds no texture longer than
    // the render pass's own list does: until the next frame's render.
    kept_ = list;
    kept_clear_ = clear;
    kept_unpainted_ = true;
    return;
  }
  Paint(list, clear);
}

void SdlRenderBackend::PaintKeptFrame() {
  if (kept_unpainted_) {
    // Cleared before painting, so a kept frame is painted at most once however often it is asked
    // for.
    kept_unpainted_ = false;
    Paint(kept_, kept_clear_);
  }
}

// Forgets the kept frame without painting it, and tells whether there was one still unpainted.
bool SdlRenderBackend::DropKeptFrame() {
  const bool unpainted = kept_unpainted_;
  kept_unpainted_ = false;
  kept_.Clear();
  return unpainted;
}

void SdlRenderBackend::Paint(const DrawList& list, Color clear) {
  if (platform_ == nullptr) {
    return;
  }
  const SdlPlatform::ViewRect view = platform_->GetViewRect();
  BeginFrame(view, clear);
  const SDL_Rect view_clip{view.x, view.y, view.w, view.h};
  SDL_Rect current_clip = view_clip;
  SDL_RenderSetClipRect(renderer_, &current_clip);
  // Fetched once for all quads of the frame; null turns the direct paths off.
  SDL_Surface* direct_fill = DirectFillSurface();

  for (const DrawQuad& quad : list.Quads()) {
    // Every quad stays inside the letterboxed view, and inside its own clip when it has one.
    SDL_Rect clip = view_clip;
    if (quad.clip) {
      const RectF& c = *quad.clip;
      // The quad's clip has y up from the view's bottom and is rounded outwards, so pixels it
      // covers in part still show. In a 540 x 960 view at 0, 0, x from 10.4 to 30.6 becomes 10 to
      // 31, and y from 100.5 to 150.5 becomes rows 809 to 860.
      const int x0 = std::max(view.x, view.x + static_cast<int>(std::floor(c.x)));
      const int x1 = std::min(view.x + view.w, view.x + static_cast<int>(std::ceil(c.xMax())));
      const int y0 = std::max(view.y, view.y + view.h - static_cast<int>(std::ceil(c.yMax())));
      const int y1 = std::min(view.y + view.h, view.y + view.h - static_cast<int>(std::floor(c.y)));
      // Nothing of the clip lies inside the view, so the quad cannot show.
      if (x1 <= x0 || y1 <= y0) {
        continue;
      }
      clip = {x0, y0, x1 - x0, y1 - y0};
    }
    // Neighbouring quads often share a clip; SDL is told only of a change.
    if (clip.x != current_clip.x || clip.y != current_clip.y || clip.w != current_clip.w ||
        clip.h != current_clip.h) {
      current_clip = clip;
      SDL_RenderSetClipRect(renderer_, &current_clip);
    }

    const SDL_FRect dest = Destination(quad, view);
    if (!quad.texture && quad.rotation == 0) {
      // The direct fill knows no additive mode, so those rectangles go to SDL.
      if (quad.blend != BlendMode::Additive &&
          BlendFillDirectly(direct_fill, dest, current_clip, quad.tint)) {
        continue;
      }
      SDL_SetRenderDrawBlendMode(renderer_,
                                 quad.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b),
                             ToByte(quad.tint.a));
      SDL_RenderFillRectF(renderer_, &dest);
      continue;
    }
    // A rotated plain rectangle ends up here, because SDL's rectangle fill cannot turn. It is
    // drawn as the white texture in the quad's tint.
    const TexturePtr& source_texture = quad.texture ? quad.texture : Texture::White();
    SDL_Rect source{0, 0, source_texture->Width(), source_texture->Height()};
    // A source without a size means the whole picture.
    if (quad.source.w > 0 && quad.source.h > 0) {
      source = {quad.source.x, quad.source.y, quad.source.w, quad.source.h};
    }
    const int flip = (quad.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (quad.flip_y ? SDL_FLIP_VERTICAL : 0);
    const bool plain = quad.rotation == 0 && flip == 0;
    const bool outline = quad.outline.a > 0 && quad.outline_width > 0 && quad.texture;
    const bool glow = quad.emission.a > 0 &&
                      (quad.emission.r > 0 || quad.emission.g > 0 || quad.emission.b > 0) && quad.texture;
    // The direct copies cannot turn, mirror or add layers, so they get only simple quads.
    // CopyDirectly goes first as it needs nothing stored; CopyResampled takes what it declines.
    if (plain && !outline && !glow && direct_fill != nullptr &&
        (CopyDirectly(direct_fill, *source_texture, source, dest, current_clip, quad) ||
         CopyResampled(direct_fill, *source_texture, source, dest, current_clip, quad))) {
      continue;
    }
    Entry* entry = Upload(source_texture);
    if (entry == nullptr) {
      continue;
    }
    const double angle = -quad.rotation;  // SDL turns clockwise with y down
    // The null centre makes SDL turn the quad about the middle of `where`, which is the point the
    // quad was placed by.
    auto draw = [&](SDL_Texture* texture, const SDL_FRect& where) {
      if (plain) {
        SDL_RenderCopyF(renderer_, texture, &source, &where);
      } else {
        SDL_RenderCopyExF(renderer_, texture, &source, &where, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
      }
    };

    if (outline) {
      // The silhouette stamped around the picture, under it: an outline that follows its alpha.
      SDL_Texture* silhouette = Silhouette(*entry, *source_texture);
      SDL_SetTextureBlendMode(silhouette, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(silhouette, ToByte(quad.outline.r), ToByte(quad.outline.g),
                             ToByte(quad.outline.b));
      // The outline fades with the picture: an outline alpha of 0.8 under a tint alpha of 0.5
      // gives 0.4, or 102.
      SDL_SetTextureAlphaMod(silhouette, ToByte(quad.outline.a * quad.tint.a));
      const float w = quad.outline_width;
      // Shortens the diagonal steps so that all eight stamps lie equally far out: a width of 4
      // gives 2.83 each way.
      const float d = w * 0.7071f;
      const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
      for (const Vector2& offset : offsets) {
        draw(silhouette, Destination(quad, view, offset));
      }
    }
    // Blend mode and modulation stay on a texture between draws, and quads share cached textures,
    // so they are set anew for each quad.
    SDL_SetTextureBlendMode(entry->texture,
                            quad.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(entry->texture, ToByte(quad.tint.r), ToByte(quad.tint.g), ToByte(quad.tint.b));
    SDL_SetTextureAlphaMod(entry->texture, ToByte(quad.tint.a));
    draw(entry->texture, dest);
    // The glow goes over the finished picture, adding its colour by the picture's alpha. It may
    // reuse the outline's silhouette, so blend and colours are set again.
    if (glow) {
      SDL_Texture* silhouette = Silhouette(*entry, *source_texture);
      SDL_SetTextureBlendMode(silhouette, SDL_BLENDMODE_ADD);
      SDL_SetTextureColorMod(silhouette, ToByte(quad.emission.r), ToByte(quad.emission.g),
                             ToByte(quad.emission.b));
      SDL_SetTextureAlphaMod(silhouette, ToByte(quad.emission.a * quad.tint.a));
      draw(silhouette, dest);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The frame is counted before the sweeps, because SweepResampled compares with the new number.
  // Vanished pictures are looked for less often, so their textures may stay for up to 120 painted
  // frames.
  if (++frames_ % 120 == 0) {
    Sweep();
  }
  SweepResampled();
}

namespace {
// Keeps the backend alive exactly as long as the world's services.
class SdlRenderBackendHolder final : public WorldService {
 public:
  std::unique_ptr<SdlRenderBackend> backend;
};
}  // namespace

// Gives the world a backend that draws to this platform. The holder owns it and the render service
// gets a bare pointer. Installing again replaces the earlier backend, which ends the life of any
// reference returned before.
SdlRenderBackend& InstallSdlRenderer(World& world, SdlPlatform& platform) {
  auto& holder = world.Service<SdlRenderBackendHolder>();
  holder.backend = std::make_unique<SdlRenderBackend>(platform);
  world.Service<RenderService>().AttachBackend(holder.backend.get());
  return *holder.backend;
}

}  // namespace engine
