/*
 * Sizes and positions UI rectangles one axis at a time, with a bottom-up measuring walk followed
 * by a top-down placing walk. Measuring makes a group add up its children's sizes and store the
 * totals per axis. Those totals then answer the size queries of parent groups and fitters, and
 * SetLayout reads them to divide the real size among the children. Placing an axis therefore
 * relies on that axis having been measured first, with the same set of children.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

enum class Value { Min, Preferred, Flexible };

// A component without an opinion is skipped before its priority is looked at, so it can't mask a
// lower one. With a priority 0 component answering 50 and a priority 1 component answering 20, the
// result is 20; if the second answers -1, it is 50. The fallback is returned when nothing answers.
float Query(const RectTransform& rect, int axis, Value which, float fallback) {
  const GameObject* object = rect.gameObject();
  if (object == nullptr) {
    return fallback;
  }
  float best = -1;
  int best_priority = -1000000;
  bool any = false;
  for (const auto& component : object->Components()) {
    if (!component->IsAlive() || !component->GetEnabled()) {
      continue;
    }
    const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
    if (element == nullptr) {
      continue;
    }
    const float value = which == Value::Min         ? element->GetMinSize(axis)
                        : which == Value::Preferred ? element->GetPreferredSize(axis)
                                                    : element->GetFlexibleSize(axis);
    if (value < 0) {
      continue;
    }
    const int priority = element->GetLayoutPriority();
    if (!any || priority > best_priority) {
      best = value;
      best_priority = priority;
      any = true;
    } else if (priority == best_priority) {
      best = std::max(best, value);
    }
  }
  return any ? best : fallback;
}

// One live, enabled component asking to be ignored is enough; priorities play no part here, unlike
// in Query.
bool ChildIgnoresLayout(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        element != nullptr && component->IsAlive() && component->GetEnabled() && element->IgnoresLayout()) {
      return true;
    }
  }
  return false;
}

// Both anchors go to the parent's top left corner, so the size delta is the actual size and
// offsets count from that corner. This happens on both axes even though only one is being placed;
// the other keeps its stored delta and offset.
void SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  Vector2 delta = child->GetSizeDelta();
  if (axis == 0) {
    delta.x = size;
  } else {
    delta.y = size;
  }
  child->SetSizeDelta(delta);
  Vector2 anchored = child->GetAnchoredPosition();
  const Vector2 pivot = child->GetPivot();
  if (axis == 0) {
    anchored.x = position + size * pivot.x;
  } else {
    // Layout positions grow downwards while y grows upwards, hence the negation. With position 10,
    // size 40 and pivot.y 0.5 the pivot lands at -10 - 20 = -30, which puts the top edge at -10.
    anchored.y = -position - size * (1 - pivot.y);
  }
  child->SetAnchoredPosition(anchored);
}

void MeasureTree(GameObject& object, int axis) {
  if (!object.activeSelf()) {
    return;
  }
  // Children come first because a group's totals are built from the totals its child groups have
  // just stored.
  for (const auto& child : object.Children()) {
    MeasureTree(*child, axis);
  }
  for (auto* group : object.GetComponents<HorizontalOrVerticalLayoutGroup>()) {
    if (group->GetEnabled()) {
      group->CalculateLayoutInput(axis);
    }
  }
}

void PlaceTree(GameObject& object, int axis) {
  if (!object.activeSelf()) {
    return;
  }
  auto* rect = dynamic_cast<RectTransform*>(object.transform());
  if (rect != nullptr) {
    // The fitter runs before the groups on the same object, so that SetLayout divides the fitted
    // size and not the old one.
    if (auto* fitter = object.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter->GetEnabled()) {
      const auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
      if (mode != ContentSizeFitter::FitMode::Unconstrained) {
        const float size = mode == ContentSizeFitter::FitMode::MinSize
                               ? LayoutUtility::GetMinSize(*rect, axis)
                               : LayoutUtility::GetPreferredSize(*rect, axis);
        rect->SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
      }
    }
    for (auto* group : object.GetComponents<HorizontalOrVerticalLayoutGroup>()) {
      if (group->GetEnabled()) {
        group->SetLayout(axis);
      }
    }
  }
  // Children are placed after their parent, since their own groups need the size the parent has
  // just given them.
  for (const auto& child : object.Children()) {
    PlaceTree(*child, axis);
  }
}

}  // namespace

namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, int axis) {
  return std::max(0.0f, Query(rect, axis, Value::Min, 0));
}
// The preferred size never falls below the minimum: a minimum of 80 with a preferred size of 50
// gives 80. SetLayout relies on this when it blends between the two.
float GetPreferredSize(const RectTransform& rect, int axis) {
  return std::max(GetMinSize(rect, axis), Query(rect, axis, Value::Preferred, 0));
}
float GetFlexibleSize(const RectTransform& rect, int axis) {
  return std::max(0.0f, Query(rect, axis, Value::Flexible, 0));
}
}  // namespace LayoutUtility

// Measuring and placing share this filter, so the totals and the placed children agree. The
// pointers don't own the children, and their order is the order of placement.
std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::RectChildren() const {
  std::vector<RectTransform*> children;
  if (gameObject() == nullptr) {
    return children;
  }
  for (const auto& child : gameObject()->Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child->transform());
    if (rect != nullptr && child->activeSelf() && !ChildIgnoresLayout(*child)) {
      children.push_back(rect);
    }
  }
  return children;
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
  const int index = static_cast<int>(childAlignment);
  // The nine alignments run row by row, three to a row: the row is the whole quotient.
  // NOLINTNEXTLINE(bugprone-integer-division): deliberate
  return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

// A child whose size isn't controlled reports its size delta as both minimum and preferred. Force
// expand still gives it a flexible share of at least 1, which widens its cell but not the child;
// SetLayout then aligns it inside that cell.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (!control) {
    min = axis == 0 ? child->GetSizeDelta().x : child->GetSizeDelta().y;
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(*child, axis);
    preferred = LayoutUtility::GetPreferredSize(*child, axis);
    flexible = LayoutUtility::GetFlexibleSize(*child, axis);
  }
  if (expand) {
    flexible = std::max(flexible, 1.0f);
  }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  const float padding_sum = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True when this axis runs across the stacking direction: the widths of a vertical group or the
  // heights of a horizontal one. Across, the largest child decides; along, the children add up.
  // With padding 20, spacing 5 and preferred sizes 30 and 40, that gives 60 across and 20 + 35 +
  // 45 - 5 = 95 along.
  const bool across = vertical_ != (axis == 1);
  float total_min = padding_sum;
  float total_preferred = padding_sum;
  float total_flexible = 0;
  const std::vector<RectTransform*> children = RectChildren();
  for (RectTransform* child : children) {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    ChildSizes(child, axis, min, preferred, flexible);
    if (across) {
      total_min = std::max(min + padding_sum, total_min);
      total_preferred = std::max(preferred + padding_sum, total_preferred);
      total_flexible = std::max(flexible, total_flexible);
    } else {
      total_min += min + spacing;
      total_preferred += preferred + spacing;
      total_flexible += flexible;
    }
  }
  // The loop adds spacing after the last child too, so one is taken back. An empty group added
  // none and must keep its bare padding.
  if (!across && !children.empty()) {
    total_min -= spacing;
    total_preferred -= spacing;
  }
  total_min_[axis] = total_min;
  total_preferred_[axis] = std::max(total_min, total_preferred);
  total_flexible_[axis] = total_flexible;
}

// With size 200, padding 10 on both sides, 100 required and centre alignment, the surplus is 80
// and the start is 10 + 40 = 50. If the content is too big, the surplus is negative and centred
// content sticks out equally past both padded edges.
float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float required_without_padding) const {
  const auto* rect = dynamic_cast<const RectTransform*>(transform());
  const float padding_sum = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = rect ? (axis == 0 ? rect->GetSize().x : rect->GetSize().y) : 0;
  const float surplus = available - (required_without_padding + padding_sum);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  const auto* rect = dynamic_cast<const RectTransform*>(transform());
  if (rect == nullptr) {
    return;
  }
  const float size = axis == 0 ? rect->GetSize().x : rect->GetSize().y;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool across = vertical_ != (axis == 1);
  const float padding_sum = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float inner = size - padding_sum;
  const std::vector<RectTransform*> children = RectChildren();

  auto own_size = [axis](const RectTransform* child) {
    return axis == 0 ? child->GetSizeDelta().x : child->GetSizeDelta().y;
  };
  auto place = [&](RectTransform* child, float position, float child_size) {
    if (control) {
      SetChildAlongAxis(child, axis, position, child_size);
    } else {
      // The child keeps its own size and is shifted within its cell: a child of 40 in a cell of
      // 100, centred, moves by 30.
      const float offset_in_cell = (child_size - own_size(child)) * alignment;
      SetChildAlongAxis(child, axis, position + offset_in_cell, own_size(child));
    }
  };

  if (across) {
    for (RectTransform* child : children) {
      float min = 0;
      float preferred = 0;
      float flexible = 0;
      ChildSizes(child, axis, min, preferred, flexible);
      // With size 200, padding 20, minimum 30 and preferred 50, a child gets 50, or the full inner
      // 180 if flexible. The inner std::max keeps the upper bound from dropping below the lower
      // one, which std::clamp requires.
      const float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      place(child, StartOffset(axis, required), required);
    }
    return;
  }

  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexible_multiplier = 0;
  const float surplus = size - total_preferred_[axis];
  if (surplus > 0) {
    if (total_flexible_[axis] == 0) {
      // The stored total includes padding and StartOffset adds padding itself, so it is taken off
      // here to avoid counting it twice.
      position = StartOffset(axis, total_preferred_[axis] - padding_sum);
    } else {
      // Room per unit of flexibility: a surplus of 60 shared by children with flexible sizes 1 and
      // 2 gives 20 per unit, so they grow by 20 and 40.
      flexible_multiplier = surplus / total_flexible_[axis];
    }
  }
  float min_max_lerp = 0;
  // Equal totals would divide by zero, and then minimum and preferred agree for each child, so a
  // blend of 0 loses nothing. Otherwise a size of 150 between totals of 100 and 200 gives 0.5.
  // Below the minimum total the blend stays at 0 and the children overflow.
  if (total_min_[axis] != total_preferred_[axis]) {
    min_max_lerp = Clamp01((size - total_min_[axis]) / (total_preferred_[axis] - total_min_[axis]));
  }
  for (RectTransform* child : children) {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    ChildSizes(child, axis, min, preferred, flexible);
    float child_size = Lerp(min, preferred, min_max_lerp);
    child_size += flexible * flexible_multiplier;
    place(child, position, child_size);
    position += child_size + spacing;
  }
}

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (rect == nullptr || rect->gameObject() == nullptr) {
    return;
  }
  GameObject& root = *rect->gameObject();
  // Widths are finished before heights are measured, because a wrapping label takes its wrap width
  // from its rectangle and its preferred height follows from that. Ancestors of the root aren't
  // measured again.
  for (int axis = 0; axis < 2; ++axis) {
    MeasureTree(root, axis);
    PlaceTree(root, axis);
  }
}

}  // namespace LayoutRebuilder

}  // namespace engine
