#pragma once
// The render pass (FramePhase::Render): world renderers by sorting order, then drawers of
// world-space canvases, then drawers of screen-space canvases, into one DrawList handed to the
// attached backend. Without a backend nothing is collected, so logic-only tests pay nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class Renderer2D;

enum class RenderStage { World, WorldCanvas, Screen };

class RenderService final : public WorldService {
 public:
  using Drawer = std::function<void(DrawList& list, const Camera* camera)>;

  void AttachBackend(RenderBackend* backend) { backend_ = backend; }
  [[nodiscard]] RenderBackend* GetBackend() const { return backend_; }
  // Size of the view in pixels: the backend's, else the platform's screen.
  [[nodiscard]] Vector2 ViewSize() const;

  // A canvas (or anything else) that paints in `stage`; drawers of one stage run by `order`,
  // then by registration. Returns an id for RemoveDrawer. The UI's screen canvases use
  // RenderStage::Screen and paint their layers in child order themselves.
  std::uint64_t AddDrawer(RenderStage stage, int order, Drawer drawer);
  void RemoveDrawer(std::uint64_t id);
  void SetDrawerOrder(std::uint64_t id, int order);

  // Renderers announce themselves while enabled (Renderer2D does it for you).
  void Register(Renderer2D* renderer);
  void Unregister(Renderer2D* renderer);
  void RegisterCamera(Camera* camera);
  void UnregisterCamera(Camera* camera);
  [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras_; }

  // Builds the frame's DrawList without painting it (tests, screenshots of parts).
  void BuildFrame(DrawList& list);
  // Builds and paints the frame on the backend.
  void RenderFrame();

  void OnPhase(FramePhase phase) override {
    if (phase == FramePhase::Render) {
      RenderFrame();
    }
  }
  void OnWorldEnding() override;

 private:
  struct DrawerEntry {
    std::uint64_t id;
    RenderStage stage;
    int order;
    std::shared_ptr<Drawer> drawer;  // shared, so the frame's snapshot copies no function
  };
  // Renderers by (sorting order, registration): kept sorted across frames and sorted again
  // only when a registration or a sorting order changed it.
  void SortRenderers();
  RenderBackend* backend_ = nullptr;
  std::vector<DrawerEntry> drawers_;  // by (stage, order), then registration
  std::vector<DrawerEntry> drawer_snapshot_;
  std::vector<Renderer2D*> renderers_;
  std::vector<Camera*> cameras_;
  std::uint64_t next_seq_ = 1;
  std::uint64_t next_id_ = 1;
  DrawList frame_;
};

}  // namespace engine
