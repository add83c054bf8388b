/*
 * Finds the parts of authored panels by child path and lays out what is put into them. In
 * NodeAddChildBase, AddChild places a child against the last one added, widens the running bounds
 * and ends in OnRefresh, which sizes the container and the background from those bounds. The item
 * views merely collect references, which stay null where a child or component is absent, so their
 * users must test them. UIProScrollRect remembers its nodes for a joint removal, and its AddNode
 * needs OnStart to have found the scroll view first.
 */
#include "game/ui/prompt/layout_widgets.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/ui/entry/entry_ex.h"

namespace torchfall {

namespace {

// Null both when no child lies at the path and when that child has no T.
template <class T>
T* ComponentOnChild(const engine::Component& owner, std::string_view path) {
  engine::GameObject* child = owner.gameObject()->FindChild(path);
  return child == nullptr ? nullptr : child->GetComponent<T>();
}

void SetSize(engine::RectTransform& rect, engine::Vector2 size) {
  rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
  rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

}  // namespace

// NodeAddChildBase --------------------------------------------------------------------------

void NodeAddChildBase::OnStart() {
  BasePanel::OnStart();
  // Until the first child arrives this points at the panel itself; afterwards AddChild makes it
  // the latest child, the reference for the next placement.
  leftRectTrans = dynamic_cast<engine::RectTransform*>(transform());
  BgImage = ComponentOnChild<engine::UiImage>(*this, "BgImage");
  if (engine::GameObject* parent = gameObject()->FindChild("Parent")) {
    Parent = dynamic_cast<engine::RectTransform*>(parent->transform());
  }
}

void NodeAddChildBase::AddChild(const std::string& Name, engine::RectTransform* child,
                                NodeAddChildType type) {
  if (child == nullptr) {
    return;
  }
  child->SetParent(Parent.Get(), false);
  child->SetLocalScale({1, 1, 1});
  // The first child sits at the origin whatever the type says, and so does a later one when the
  // child it would sit beside has been destroyed.
  if (l_RectChildDic.empty() || !leftRectTrans) {
    child->SetLocalPosition({0, 0, 0});
    UpdateBoundaryPoints({0, 0}, *child);
  } else {
    const engine::Vector2 anchored = leftRectTrans->GetAnchoredPosition();
    const engine::Vector2 size = child->GetSize();
    // A type outside the enum keeps this value, which puts the new child on the last one's
    // position.
    engine::Vector2 placed = anchored;
    // The step comes from the new child's size, not the last one's: with the last child at (100,
    // 0) and a new one of 80 by 40, Top gives (100, 40) and Down gives (100, -40).
    switch (type) {
      case NodeAddChildType::Left:
        placed = {anchored.x - size.x, anchored.y + size.y * 0.5f};
        break;
      case NodeAddChildType::Right:
        placed = {anchored.x + size.x, anchored.y + size.y * 0.5f};
        break;
      case NodeAddChildType::Top:
        placed = {anchored.x, anchored.y + size.y};
        break;
      case NodeAddChildType::Down:
        placed = {anchored.x, anchored.y - size.y};
        break;
    }
    child->SetAnchoredPosition(placed);
    UpdateBoundaryPoints(placed, *child);
  }
  // A repeated name replaces the map entry, but the earlier child stays under Parent and within
  // the bounds.
  l_RectChildDic[Name] = child;
  leftRectTrans = child;
  OnRefresh();
}

void NodeAddChildBase::UpdateBoundaryPoints(engine::Vector2 childPosition,
                                            const engine::RectTransform& child) {
  // Each side starts at 0 and moves only outward here, so the bounds keep the origin even when no
  // child covers it.
  const engine::Vector2 size = child.GetSize();
  l_left = std::min(l_left, childPosition.x - size.x);
  l_right = std::max(l_right, childPosition.x + size.x * 0.5f);
  l_top = std::max(l_top, childPosition.y + size.y * 0.5f);
  l_down = std::min(l_down, childPosition.y - size.y * 0.5f);
}

void NodeAddChildBase::OnRefresh() {
  BasePanel::OnRefresh();
  if (!Parent) {
    return;
  }
  // Bounds from -50 to 150 across and from -20 to 60 upward give a size of 200 by 80 and a centre
  // at (50, 20).
  const engine::Vector2 size{l_right - l_left, l_top - l_down};
  SetSize(*Parent, size);
  Parent->SetAnchoredPosition({(l_left + l_right) * 0.5f, (l_top + l_down) * 0.5f});
  if (BgImage) {
    if (engine::RectTransform* background = BgImage->rectTransform()) {
      SetSize(*background, size);
    }
  }
}

// UIProCutText ------------------------------------------------------------------------------

void UIProCutText::OnCreate() {
  CutText = GetComponent<engine::RichTextLabel>();
  CutImage = ComponentOnChild<engine::UiImage>(*this, "CutImage");
}

void UIProCutText::SetText(const std::string& str) const {
  if (CutText) {
    CutText->SetText(str);
  }
}

// UIProObjView ------------------------------------------------------------------------------

void UIProObjView::OnCreate() {
  l_Button = GetComponent<engine::Button>();
  l_TextName = ComponentOnChild<engine::RichTextLabel>(*this, "Name");
  l_Image = ComponentOnChild<engine::UiImage>(*this, "Icon");
  l_BgImage = ComponentOnChild<engine::UiImage>(*this, "NameBG");
}

// UIProObjViewNode --------------------------------------------------------------------------

void UIProObjViewNode::OnCreate() {
  NameText = ComponentOnChild<engine::RichTextLabel>(*this, "名字");
  QualityText = ComponentOnChild<engine::RichTextLabel>(*this, "品质");
  ObjBgImage = ComponentOnChild<engine::UiImage>(*this, "道具背景图");
  ObjImage = ComponentOnChild<engine::UiImage>(*this, "道具背景图/道具图片");
  BasePanel::OnCreate();
}

// UIProScrollRect ---------------------------------------------------------------------------

void UIProScrollRect::OnStart() {
  BasePanel::OnStart();
  l_Trans = dynamic_cast<engine::RectTransform*>(transform());
  l_ScrollRect = GetComponent<engine::ScrollRect>();
}

engine::Vector2 UIProScrollRect::GetRectSize() const {
  return l_Trans ? l_Trans->GetSize() : engine::Vector2{};
}

engine::RectTransform* UIProScrollRect::GetChildsParent() const {
  return l_ScrollRect ? l_ScrollRect->content.Get() : nullptr;
}

void UIProScrollRect::AddNode(engine::Transform* node) {
  if (node == nullptr) {
    return;
  }
  engine::RectTransform* parent = GetChildsParent();
  if (parent == nullptr) {
    // Without content the node would land at the scene's root, out of sight of the list.
    engine::Log::Error("UIProScrollRect \"" + gameObject()->GetName() +
                       "\": no scroll content (is it started?) for \"" + node->gameObject()->GetName() +
                       "\"");
  }
  node->SetParent(parent, false);
  ChildsList.emplace_back(node);
  node->SetLocalScale({1, 1, 1});
}

void UIProScrollRect::DestroyNodes() {
  for (const engine::Ref<engine::Transform>& node : ChildsList) {
    // A node destroyed elsewhere since it was added tests false and is skipped.
    if (node) {
      engine::Destroy(node->gameObject());
    }
  }
  ChildsList.clear();
}

// UpDataAutoSize ----------------------------------------------------------------------------

void UpDataAutoSize::Update() { Quor_bel::EntryEx::AutoSize(m_Text.Get()); }

}  // namespace torchfall
