#include "engine/render/render_service.h"

#include <algorithm>

#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer2d.h"

namespace engine {

Vector2 RenderService::ViewSize() const {
  if (backend_ != nullptr) {
    return backend_->ViewSize();
  }
  World* world = World::Current();
  if (world != nullptr) {
    if (auto* platform = world->FindService<PlatformService>()) {
      return platform->GetScreenSize();
    }
  }
  return {1080, 1920};
}

std::uint64_t RenderService::AddDrawer(RenderStage stage, int order, Drawer drawer) {
  const std::uint64_t id = next_id_++;
  drawers_.push_back({id, stage, order, std::move(drawer)});
  return id;
}

void RenderService::RemoveDrawer(std::uint64_t id) {
  std::erase_if(drawers_, [id](const DrawerEntry& entry) { return entry.id == id; });
}

void RenderService::SetDrawerOrder(std::uint64_t id, int order) {
  for (auto& entry : drawers_) {
    if (entry.id == id) {
      entry.order = order;
    }
  }
}

void RenderService::Register(Renderer2D* renderer) {
  if (renderer->registered_) {
    return;
  }
  renderer->registered_ = true;
  renderer->seq_ = next_seq_++;
  renderers_.push_back(renderer);
}

void RenderService::Unregister(Renderer2D* renderer) {
  if (!renderer->registered_) {
    return;
  }
  renderer->registered_ = false;
  std::erase(renderers_, renderer);
}

void RenderService::RegisterCamera(Camera* camera) {
  if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
    cameras_.push_back(camera);
  }
}

void RenderService::UnregisterCamera(Camera* camera) { std::erase(cameras_, camera); }

void RenderService::BuildFrame(DrawList& list) {
  list.Clear();
  const Camera* camera = Camera::main();
  if (camera != nullptr) {
    // Equal orders keep the order the renderers were enabled in, so a frame never flickers.
    std::vector<Renderer2D*> order = renderers_;
    std::stable_sort(order.begin(), order.end(), [](const Renderer2D* a, const Renderer2D* b) {
      if (a->sorting_order_ != b->sorting_order_) {
        return a->sorting_order_ < b->sorting_order_;
      }
      return a->seq_ < b->seq_;
    });
    for (Renderer2D* renderer : order) {
      if (renderer->IsAlive() && renderer->IsActiveAndEnabled()) {
        renderer->Submit(list, *camera);
      }
    }
  }
  // A drawer may add or remove drawers while it runs; walk a snapshot.
  std::vector<DrawerEntry> drawers = drawers_;
  std::stable_sort(drawers.begin(), drawers.end(), [](const DrawerEntry& a, const DrawerEntry& b) {
    if (a.stage != b.stage) {
      return a.stage < b.stage;
    }
    return a.order < b.order;
  });
  for (const auto& entry : drawers) {
    if (entry.stage == RenderStage::World && camera == nullptr) {
      continue;
    }
    entry.drawer(list, camera);
  }
}

void RenderService::RenderFrame() {
  if (backend_ == nullptr) {
    return;
  }
  BuildFrame(frame_);
  const Camera* camera = Camera::main();
  backend_->Render(frame_, camera != nullptr ? camera->GetBackgroundColor() : Color::Black());
}

void RenderService::OnWorldEnding() {
  renderers_.clear();
  cameras_.clear();
  drawers_.clear();
}

}  // namespace engine
