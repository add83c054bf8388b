#pragma once
// What layout groups and size fitters ask of an element: its minimum, preferred and flexible
// size per axis (0 horizontal, 1 vertical). A negative answer means "no opinion"; when several
// components answer, the highest priority wins and equal priorities take the largest value.

#include "engine/scene/component.h"

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  [[nodiscard]] virtual float GetMinSize(int /*axis*/) const { return -1; }
  [[nodiscard]] virtual float GetPreferredSize(int /*axis*/) const { return -1; }
  [[nodiscard]] virtual float GetFlexibleSize(int /*axis*/) const { return -1; }
  [[nodiscard]] virtual int GetLayoutPriority() const { return 0; }
  [[nodiscard]] virtual bool IgnoresLayout() const { return false; }
};

// Sizes set by hand for one element.
class LayoutElement final : public Component, public ILayoutElement {
  ENGINE_COMPONENT(LayoutElement)

 public:
  LayoutElement() = default;
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;

  [[nodiscard]] float GetMinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
  [[nodiscard]] float GetPreferredSize(int axis) const override {
    return axis == 0 ? preferredWidth : preferredHeight;
  }
  [[nodiscard]] float GetFlexibleSize(int axis) const override {
    return axis == 0 ? flexibleWidth : flexibleHeight;
  }
  [[nodiscard]] int GetLayoutPriority() const override { return layoutPriority; }
  [[nodiscard]] bool IgnoresLayout() const override { return ignoreLayout; }

  template <class V>
  static void VisitFields(V& v) {
    v(Field("ignoreLayout", &LayoutElement::ignoreLayout));
    v(Field("minWidth", &LayoutElement::minWidth));
    v(Field("minHeight", &LayoutElement::minHeight));
    v(Field("preferredWidth", &LayoutElement::preferredWidth));
    v(Field("preferredHeight", &LayoutElement::preferredHeight));
    v(Field("flexibleWidth", &LayoutElement::flexibleWidth));
    v(Field("flexibleHeight", &LayoutElement::flexibleHeight));
    v(Field("layoutPriority", &LayoutElement::layoutPriority));
  }
};

}  // namespace engine
