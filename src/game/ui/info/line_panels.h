#pragma once
// The lines of an info panel, each a small panel made from its template and handed to
// RetEntryParent::AddEntry: one text ("NodeText"), a picture and a name ("NodeImageText"), two
// texts side by side ("NodeTextTwo"), and a name over a description ("NodeEntry"). Each finds
// its parts in OnStart, after the base start.

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/base_panel.h"

namespace torchfall {

class NodeText : public BasePanel {
  ENGINE_COMPONENT(NodeText)

 public:
  NodeText() = default;
  // Child "Text".
  engine::Ref<engine::RichTextLabel> m_text;

  void OnStart() override;
  // Rebuild, lay the text out, rebuild again: the second pass sees the text's new height.
  void OnRefresh() override;
};

class NodeImageText : public BasePanel {
  ENGINE_COMPONENT(NodeImageText)

 public:
  NodeImageText() = default;
  // Children "NodeImage" and "NodeText".
  engine::Ref<engine::UiImage> m_NodeImage;
  engine::Ref<engine::RichTextLabel> m_NodeNameText;

  void OnStart() override;
};

class NodeTextTwo : public BasePanel {
  ENGINE_COMPONENT(NodeTextTwo)

 public:
  NodeTextTwo() = default;
  // Children "TextOne" and "TextTwo".
  engine::Ref<engine::RichTextLabel> m_TextOne;
  engine::Ref<engine::RichTextLabel> m_TextTwo;

  void OnStart() override;
};

class NodeEntry : public BasePanel {
  ENGINE_COMPONENT(NodeEntry)

 public:
  NodeEntry() = default;
  // Children "NodeName" and "NodeInterface".
  engine::Ref<engine::RichTextLabel> NodeNameText;
  engine::Ref<engine::RichTextLabel> NodeInterfaceText;

  void OnStart() override;
  // The base rebuild and a second one, once the texts know their heights.
  void OnRefresh() override;
};

}  // namespace torchfall
