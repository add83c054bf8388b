/*
 * Finds each line's texts and pictures by child name and redoes the layout when a line refreshes.
 * The fields are filled in OnStart, so code that sets a text must run it first.
 */
#include "game/ui/info/line_panels.h"

#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace torchfall {

namespace {

void RebuildOwnRect(BasePanel& panel) {
  // A panel whose transform is not a RectTransform has no layout here and is left alone.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(panel.transform())) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  }
}

}  // namespace

void NodeText::OnStart() {
  BasePanel::OnStart();
  m_text = GetControl<engine::RichTextLabel>("Text");
}

void NodeText::OnRefresh() {
  BasePanel::OnRefresh();
  // Without a label only the mesh update is skipped; the rebuild still runs.
  if (m_text) {
    m_text->ForceMeshUpdate();
  }
  RebuildOwnRect(*this);
}

void NodeImageText::OnStart() {
  BasePanel::OnStart();
  m_NodeImage = GetControl<engine::UiImage>("NodeImage");
  m_NodeNameText = GetControl<engine::RichTextLabel>("NodeText");
}

void NodeTextTwo::OnStart() {
  BasePanel::OnStart();
  m_TextOne = GetControl<engine::RichTextLabel>("TextOne");
  m_TextTwo = GetControl<engine::RichTextLabel>("TextTwo");
}

void NodeEntry::OnStart() {
  BasePanel::OnStart();
  NodeNameText = GetControl<engine::RichTextLabel>("NodeName");
  NodeInterfaceText = GetControl<engine::RichTextLabel>("NodeInterface");
}

void NodeEntry::OnRefresh() {
  BasePanel::OnRefresh();
  RebuildOwnRect(*this);
}

}  // namespace torchfall
