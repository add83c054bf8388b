#pragma once
// Panels that lay out what they hold: NodeAddChildBase strings children out around each other
// and fits its background to them, and the small widgets an authored panel is made of (a text
// with a picture cut out of it, a grid container, item views, a scroll list) plus a text that
// keeps its rectangle fitted to what it says.

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/ui/base_panel.h"

namespace torchfall {

enum class NodeAddChildType { Left = 0, Right = 1, Top = 2, Down = 3 };

// Each child is placed beside the one added before it; the container "Parent" and the
// background "BgImage" are then sized to the running bounds of all of them.
class NodeAddChildBase : public BasePanel {
  ENGINE_COMPONENT(NodeAddChildBase)

 public:
  NodeAddChildBase() = default;

  // Only the count tells the first child from later ones.
  std::map<std::string, engine::Ref<engine::RectTransform>> l_RectChildDic;
  float l_left = 0;
  float l_right = 0;
  float l_top = 0;
  float l_down = 0;
  engine::Ref<engine::RectTransform> leftRectTrans;
  engine::Ref<engine::UiImage> BgImage;
  engine::Ref<engine::RectTransform> Parent;

  void OnStart() override;
  void AddChild(const std::string& Name, engine::RectTransform* child, NodeAddChildType type);
  void OnRefresh() override;

 private:
  void UpdateBoundaryPoints(engine::Vector2 childPosition, const engine::RectTransform& child);
};

// A text and the picture on its child "CutImage". It registers no controls.
class UIProCutText : public BasePanel {
  ENGINE_COMPONENT(UIProCutText)

 public:
  UIProCutText() = default;
  engine::Ref<engine::RichTextLabel> CutText;
  engine::Ref<engine::UiImage> CutImage;

  void SetText(const std::string& str) const;

 protected:
  void OnCreate() override;
};

// Marks a container whose layout lays its cells out; it is a plain panel otherwise.
class UIProGridGroup : public BasePanel {
  ENGINE_COMPONENT(UIProGridGroup)

 public:
  UIProGridGroup() = default;
};

// An item as a button: its name on "Name" over "NameBG", its picture on "Icon". The button
// is the view's own; the view registers no controls, so whoever shows it listens to it.
class UIProObjView : public BasePanel {
  ENGINE_COMPONENT(UIProObjView)

 public:
  UIProObjView() = default;
  engine::Ref<engine::Button> l_Button;
  engine::Ref<engine::RichTextLabel> l_TextName;
  engine::Ref<engine::UiImage> l_Image;
  engine::Ref<engine::UiImage> l_BgImage;

 protected:
  void OnCreate() override;
};

// An item in a list: name, quality, its picture on a background.
class UIProObjViewNode : public BasePanel {
  ENGINE_COMPONENT(UIProObjViewNode)

 public:
  UIProObjViewNode() = default;
  engine::Ref<engine::RichTextLabel> NameText;
  engine::Ref<engine::RichTextLabel> QualityText;
  engine::Ref<engine::UiImage> ObjBgImage;
  engine::Ref<engine::UiImage> ObjImage;

 protected:
  void OnCreate() override;
};

// A scroll view's panel: nodes added to it go into the scroll content and are remembered so
// they can all be destroyed at once.
class UIProScrollRect : public BasePanel {
  ENGINE_COMPONENT(UIProScrollRect)

 public:
  UIProScrollRect() = default;
  engine::Ref<engine::RectTransform> l_Trans;
  engine::Ref<engine::ScrollRect> l_ScrollRect;
  std::vector<engine::Ref<engine::Transform>> ChildsList;

  void OnStart() override;
  // Zero until OnStart found the panel's rectangle.
  [[nodiscard]] engine::Vector2 GetRectSize() const;
  // The scroll view's content; null without a scroll view or content.
  [[nodiscard]] engine::RectTransform* GetChildsParent() const;
  void AddNode(engine::Transform* node);
  void DestroyNodes();
};

// Fits its text's rectangle to the text every frame, so a text that changes never spills.
class UpDataAutoSize : public engine::Component {
  ENGINE_COMPONENT(UpDataAutoSize)

 public:
  UpDataAutoSize() = default;
  engine::Ref<engine::RichTextLabel> m_Text;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("m_Text", &UpDataAutoSize::m_Text));
  }

 protected:
  void Update() override;
};

}  // namespace torchfall
