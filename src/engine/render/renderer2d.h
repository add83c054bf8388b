#pragma once
// Base of everything drawn in the world: sorting order (lower first), registration with the
// world's render pass while enabled, and the hook that turns the component into quads.

#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;

class Renderer2D : public Component {
 public:
  [[nodiscard]] int GetSortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  [[nodiscard]] std::uint64_t RegistrationSeq() const { return seq_; }

  // Appends this frame's quads; `camera` maps world to screen.
  virtual void Submit(DrawList& list, const Camera& camera) = 0;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("sortingOrder", &Renderer2D::sorting_order_));
  }

 protected:
  Renderer2D() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RenderService;
  int sorting_order_ = 0;
  std::uint64_t seq_ = 0;
  bool registered_ = false;
};

}  // namespace engine
