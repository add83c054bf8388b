#pragma once
// Automatic layout: horizontal and vertical groups that place (and may size) their active
// children, and a fitter that sizes its own rectangle to its content. The UI service lays out
// every canvas once a frame before drawing; LayoutRebuilder does it at once for one subtree,
// for code that measures right after changing content.

#include <vector>

#include "engine/core/enum_range.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  [[nodiscard]] int horizontal() const { return left + right; }
  [[nodiscard]] int vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class HorizontalOrVerticalLayoutGroup : public Component, public ILayoutElement {
 public:
  ~HorizontalOrVerticalLayoutGroup() override = default;

  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  [[nodiscard]] float GetMinSize(int axis) const override { return total_min_[axis]; }
  [[nodiscard]] float GetPreferredSize(int axis) const override { return total_preferred_[axis]; }
  [[nodiscard]] float GetFlexibleSize(int axis) const override { return total_flexible_[axis]; }

  // The two steps of one axis: measure the children (they are measured already), then place them.
  void CalculateLayoutInput(int axis);
  void SetLayout(int axis);
  [[nodiscard]] bool IsVertical() const { return vertical_; }

  // Templates write the padding as [left, right, top, bottom].
  template <class V>
  static void VisitFields(V& v) {
    using G = HorizontalOrVerticalLayoutGroup;
    v(Field("padding", &G::padding));
    v(Field("spacing", &G::spacing));
    v(Field("childAlignment", &G::childAlignment));
    v(Field("childControlWidth", &G::childControlWidth));
    v(Field("childControlHeight", &G::childControlHeight));
    v(Field("childForceExpandWidth", &G::childForceExpandWidth));
    v(Field("childForceExpandHeight", &G::childForceExpandHeight));
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  [[nodiscard]] std::vector<RectTransform*> RectChildren() const;
  [[nodiscard]] float AlignmentOnAxis(int axis) const;
  [[nodiscard]] float StartOffset(int axis, float required_without_padding) const;
  void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

  bool vertical_;
  float total_min_[2] = {0, 0};
  float total_preferred_[2] = {0, 0};
  float total_flexible_[2] = {0, 0};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class ContentSizeFitter final : public Component {
  ENGINE_COMPONENT(ContentSizeFitter)

 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  ContentSizeFitter() = default;
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  template <class V>
  static void VisitFields(V& v) {
    v(Field("horizontalFit", &ContentSizeFitter::horizontalFit));
    v(Field("verticalFit", &ContentSizeFitter::verticalFit));
  }
};
ENGINE_ENUM_RANGE(ContentSizeFitter::FitMode, Unconstrained, PreferredSize)

namespace LayoutUtility {
// What an object's layout components say, with 0 when none has an opinion.
[[nodiscard]] float GetMinSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetPreferredSize(const RectTransform& rect, int axis);
[[nodiscard]] float GetFlexibleSize(const RectTransform& rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Measures and places everything in `rect`'s subtree now.
void ForceRebuildLayoutImmediate(RectTransform* rect);
}  // namespace LayoutRebuilder

}  // namespace engine
