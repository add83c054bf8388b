/*
 * Feeds a graphic's rectangle, colour and alignment into a text block and draws the result into
 * the canvas's draw list. The block does the layout; measuring and drawing both first hand it the
 * current wrap width through Sync, because resizing the rectangle does not tell the block. Draw
 * then sets the tint, appends the quads and adds the outline to them.
 */
#include "engine/ui/rich_text_label.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Relies on TextAnchor running row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives
// Right and 5 / 3 = 1 gives Middle.
TextAlignment ToTextAlignment(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  static constexpr HorizontalAlignment kH[] = {HorizontalAlignment::Left, HorizontalAlignment::Center,
                                               HorizontalAlignment::Right};
  static constexpr VerticalAlignment kV[] = {VerticalAlignment::Top, VerticalAlignment::Middle,
                                             VerticalAlignment::Bottom};
  if (index < 0 || index > 8) {
    return {};
  }
  return {kH[index % 3], kV[index / 3]};
}

RichTextLabel::RichTextLabel() {
  raycastTarget = false;
  block_.SetFontSize(36);
}

void RichTextLabel::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  block_.SetAlignment(ToTextAlignment(alignment));
}

// Const because the getters and Draw need it; the block is mutable for that reason. Width 0 stands
// for no wrapping.
void RichTextLabel::Sync() const {
  const RectTransform* rect = rectTransform();
  block_.SetWrapWidth(wrap_ && rect != nullptr ? rect->GetSize().x : 0);
}

void RichTextLabel::ForceMeshUpdate() {
  Sync();
  block_.ForceMeshUpdate();
}

float RichTextLabel::GetRenderedWidth() const {
  Sync();
  return block_.GetRenderedWidth();
}

float RichTextLabel::GetRenderedHeight() const {
  Sync();
  return block_.GetRenderedHeight();
}

float RichTextLabel::GetPreferredWidth() const {
  Sync();
  return block_.GetPreferredWidth();
}

float RichTextLabel::GetPreferredHeight() const {
  Sync();
  return block_.GetPreferredHeight();
}

float RichTextLabel::GetPreferredSize(int axis) const {
  return axis == 0 ? GetPreferredWidth() : GetPreferredHeight();
}

void RichTextLabel::Draw(DrawList& list, const UiDrawContext& context) const {
  if (context.canvas == nullptr || block_.GetText().empty()) {
    return;
  }
  const Color tint = DrawColor(context.alpha);
  if (tint.a <= 0) {
    return;
  }
  Sync();
  const RectF area = ScreenRect(*context.canvas);
  const RectTransform* rect = rectTransform();
  // Screen pixels per canvas unit here, so world-space canvases scale their text too.
  const float scale =
      rect != nullptr && rect->GetSize().x > 0 ? area.w / rect->GetSize().x : context.canvas->ScaleFactor();
  block_.SetColor(tint);
  // Quads before this index belong to graphics drawn earlier and must not get this label's
  // outline.
  const std::size_t first = list.Size();
  block_.AppendTo(list, TextPlacement{area, scale, context.clip, 0});
  if (outlineColor.a <= 0 || !(outlineWidth > 0)) {
    return;
  }
  for (std::size_t index = first; index < list.Size(); ++index) {
    DrawQuad& quad = list.At(index);
    if (quad.texture) {
      quad.outline = outlineColor;
      quad.outline_width = outlineWidth * scale;
    }
  }
}

}  // namespace engine
