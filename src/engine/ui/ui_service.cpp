/*
 * Keeps the list of canvases, lays them out once a frame, walks them for drawing and passes
 * pointer questions on to the current EventSystem. On LateUpdate it syncs the canvases' drawers,
 * then fits and lays out the root ones in paint order. Drawing goes through VisitGraphics, which
 * carries clip, alpha and ray blocking down from parent to child. The constructor sets the service
 * as the input service's UI bridge, and OnWorldEnding takes that back.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UiService::UiService() { Input::Service().SetUiBridge(this); }

UiService::~UiService() = default;

void UiService::OnWorldEnding() {
  // FindService is used because the input service may already be gone. The bridge is cleared only
  // while it is still this object, so one set later by someone else stays.
  if (auto* input = World::Get().FindService<InputService>();
      input != nullptr && input->GetUiBridge() == this) {
    input->SetUiBridge(nullptr);
  }
}

void UiService::OnPhase(FramePhase phase) {
  if (phase == FramePhase::LateUpdate) {
    RefreshLayout();
  }
}

void UiService::AddCanvas(Canvas* canvas) {
  // Adding a canvas twice has no effect, so it cannot be painted or laid out twice.
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
    canvases_.push_back(canvas);
  }
}

void UiService::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

std::vector<Canvas*> UiService::CanvasesInPaintOrder() const {
  std::vector<Canvas*> ordered;
  for (Canvas* canvas : canvases_) {
    if (canvas->IsAlive() && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
      ordered.push_back(canvas);
    }
  }
  // The sort is stable, so canvases with equal keys keep the order they were added in. A screen
  // canvas of order 0, a world canvas of order 5 and a screen canvas of order -1 come out as world
  // 5, screen -1, screen 0.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsScreenSpace() != b->IsScreenSpace()) {
      return !a->IsScreenSpace();
    }
    return a->sortingOrder < b->sortingOrder;
  });
  return ordered;
}

void UiService::RefreshLayout() {
  // The loop runs over a copy, so a canvas added or removed during SyncDrawer cannot invalidate
  // the iteration. Nested canvases are synced here too; the second loop takes root canvases only.
  const std::vector<Canvas*> all = canvases_;
  for (Canvas* canvas : all) {
    if (canvas->IsAlive() && canvas->IsActiveAndEnabled()) {
      canvas->SyncDrawer();
    }
  }
  for (Canvas* canvas : CanvasesInPaintOrder()) {
    canvas->FitScreen();
    // Copies made under a parent of another size still hold the template's placement.
    if (RectTransform* rect = canvas->GetRectTransform()) {
      rect->Reanchor();
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
  }
}

namespace {

void Visit(const GameObject& object, const Canvas& root, const RectF* clip, float alpha, bool blocks,
           const UiService::GraphicVisitor& visit) {
  if (!object.activeSelf()) {
    return;
  }
  if (const auto* nested = object.GetComponent<Canvas>();
      nested != nullptr && nested != &root && nested->IsRootCanvas()) {
    return;  // a world canvas inside: it paints on its own
  }
  if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->GetEnabled()) {
    // Alpha multiplies down the tree: a group of 0.5 inside another of 0.5 gives 0.25, or 0.5 if
    // the inner one ignores its parents. Blocking has no such reset: once a group turns it off, it
    // stays off for everything below.
    alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    blocks = blocks && group->blocksRaycasts;
  }
  // This lives in the current call and clip may point to it, so a visitor must not keep the clip
  // pointer after it returns. Nested masks intersect, so a child's clip never grows beyond its
  // parent's.
  RectF own_clip;
  if (const auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->GetEnabled()) {
    if (const auto* graphic_rect = dynamic_cast<const RectTransform*>(object.transform())) {
      own_clip = root.ScreenRectOf(*graphic_rect);
      if (clip != nullptr) {
        own_clip = own_clip.Intersect(*clip);
      }
      clip = &own_clip;
    }
  }
  // An object's own graphics come before its children, so children paint over them, and a mask on
  // the object clips its own graphics as well.
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->GetEnabled()) {
      visit(*graphic, clip, alpha, blocks);
    }
  }
  for (const auto& child : object.Children()) {
    Visit(*child, root, clip, alpha, blocks, visit);
  }
}

}  // namespace

void UiService::VisitGraphics(const Canvas& canvas, const GraphicVisitor& visit) const {
  if (canvas.gameObject() != nullptr) {
    Visit(*canvas.gameObject(), canvas, nullptr, 1, true, visit);
  }
}

void UiService::DrawCanvas(const Canvas& canvas, DrawList& list) const {
  VisitGraphics(canvas, [&](Graphic& graphic, const RectF* clip, float alpha, bool) {
    // A null clip means unclipped, which differs from an empty one: masks that do not overlap
    // leave nothing to draw.
    if (clip != nullptr && (clip->w <= 0 || clip->h <= 0)) {
      return;
    }
    graphic.Draw(list, UiDrawContext{&canvas, clip, alpha});
  });
}

bool UiService::IsOverUi(Vector2 screen) {
  const EventSystem* system = EventSystem::current();
  return system != nullptr && !system->RaycastAll(screen).empty();
}

void UiService::OnPointer(const PointerEvent& event, const Finger* finger) {
  if (EventSystem* system = EventSystem::current()) {
    system->ProcessPointer(event, finger);
  }
}

UiPointerBridge::Hit UiService::HitUiObject(const GameObject& object, Vector2 screen) {
  if (dynamic_cast<const RectTransform*>(object.transform()) == nullptr || Canvas::Of(&object) == nullptr) {
    return Hit::NotUi;
  }
  const EventSystem* system = EventSystem::current();
  if (system == nullptr) {
    return Hit::Miss;
  }
  const std::vector<RaycastResult> hits = system->RaycastAll(screen);
  if (hits.empty()) {
    return Hit::Miss;
  }
  // Only the first hit counts. A hit on a descendant, such as a label inside a button, reaches the
  // object by walking up the parents; if something unrelated is hit first, the answer is Miss even
  // when the object is further down the list.
  for (const GameObject* at = hits.front().gameObject; at != nullptr; at = at->GetParent()) {
    if (at == &object) {
      return Hit::Hit;
    }
  }
  return Hit::Miss;
}

namespace Ui {
UiService& Service() {
  World& world = World::Get();
  if (UiService* existing = world.FindService<UiService>()) {
    return *existing;
  }
  // The UiService constructor also asks for the input service, so it is brought up before that
  // construction begins.
  Input::Service();
  return world.Service<UiService>();
}
}  // namespace Ui

}  // namespace engine
