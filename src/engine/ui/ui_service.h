#pragma once
// The UI's per-world service: knows the root canvases, sizes screen canvases to the screen
// and lays them out once a frame before drawing, draws them, and answers the input layer's
// questions about the UI (is a point over it, does a pointer reach a UI object).

#include <functional>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"

namespace engine {

class Canvas;
class EventSystem;
class Graphic;

class UiService final : public WorldService, public UiPointerBridge {
 public:
  UiService();
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  void OnPhase(FramePhase phase) override;
  void OnWorldEnding() override;

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Root canvases in paint order: world canvases, then screen canvases, each by sorting order.
  [[nodiscard]] std::vector<Canvas*> CanvasesInPaintOrder() const;
  void SetEventSystem(EventSystem* system) { event_system_ = system; }
  [[nodiscard]] EventSystem* GetEventSystem() const { return event_system_; }

  // Sizes and lays out every canvas now (the service does it before each frame is drawn).
  void RefreshLayout();
  void DrawCanvas(const Canvas& canvas, DrawList& list) const;

  // Visits the graphics of a root canvas in paint order with the clip rectangle and alpha of
  // their place; `blocks` is false under a canvas group that lets the pointer through.
  using GraphicVisitor = std::function<void(Graphic& graphic, const RectF* clip, float alpha, bool blocks)>;
  void VisitGraphics(const Canvas& canvas, const GraphicVisitor& visit) const;

  // The player's UI scale: screen canvases show their elements this much larger (1 as laid out).
  void SetUiScale(float scale) { ui_scale_ = scale > 0 ? scale : 1; }
  [[nodiscard]] float GetUiScale() const { return ui_scale_; }

  bool IsOverUi(Vector2 screen) override;
  void OnPointer(const PointerEvent& event, const Finger* finger) override;
  Hit HitUiObject(const GameObject& object, Vector2 screen) override;

 private:
  std::vector<Canvas*> canvases_;
  EventSystem* event_system_ = nullptr;
  float ui_scale_ = 1;
};

namespace Ui {
// The current world's UI service (made on first use, with the input service before it).
UiService& Service();
}  // namespace Ui

}  // namespace engine
