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

namespace {
bool DrawsBefore(RenderStage stage_a, int order_a, RenderStage stage_b, int order_b) {
  return stage_a != stage_b ? stage_a < stage_b : order_a < order_b;
}
}  // namespace

std::uint64_t RenderService::AddDrawer(RenderStage stage, int order, Drawer drawer) {
  const std::uint64_t id = next_id_++;
  // After every drawer of the same stage and order: equal keys paint in registration order.
  const auto at = std::upper_bound(drawers_.begin(), drawers_.end(), std::pair{stage, order},
                                   [](const std::pair<RenderStage, int>& key, const DrawerEntry& entry) {
                                     return DrawsBefore(key.first, key.second, entry.stage, entry.order);
                                   });
  drawers_.insert(at, {id, stage, order, std::make_shared<Drawer>(std::move(drawer))});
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
  std::stable_sort(drawers_.begin(), drawers_.end(), [](const DrawerEntry& a, const DrawerEntry& b) {
    if (a.stage != b.stage || a.order != b.order) {
      return DrawsBefore(a.stage, a.order, b.stage, b.order);
    }
    return a.id < b.id;
  });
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

void RenderService::SortRenderers() {
  // Equal orders keep the order the renderers were enabled in, so a frame never flickers. Most
  // frames change nothing: one pass confirms the order and no sort runs.
  const auto before = [](const Renderer2D* a, const Renderer2D* b) {
    if (a->sorting_order_ != b->sorting_order_) {
      return a->sorting_order_ < b->sorting_order_;
    }
    return a->seq_ < b->seq_;
  };
  if (!std::is_sorted(renderers_.begin(), renderers_.end(), before)) {
    std::sort(renderers_.begin(), renderers_.end(), before);
  }
}

void RenderService::BuildFrame(DrawList& list) {
  list.Clear();
  const Camera* camera = Camera::main();
  if (camera != nullptr) {
    SortRenderers();
    // Walked by index, not over a copy: a Submit that disabled some renderer can shorten the
    // list under us without harm.
    // NOLINTNEXTLINE(modernize-loop-convert): the list can change while we walk it
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
      Renderer2D* renderer = renderers_[i];
      if (renderer->IsAlive() && renderer->IsActiveAndEnabled()) {
        renderer->Submit(list, *camera);
      }
    }
  }
  // A drawer may add or remove drawers while it runs; walk a snapshot (of shared functions).
  drawer_snapshot_ = drawers_;
  for (const auto& entry : drawer_snapshot_) {
    if (entry.stage == RenderStage::World && camera == nullptr) {
      continue;
    }
    (*entry.drawer)(list, camera);
  }
  drawer_snapshot_.clear();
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
  drawer_snapshot_.clear();
}

}  // namespace engine
