#pragma once
// The rich-text label of the UI: a graphic on a layout rectangle that shows rich text (see
// rich_text.h), wraps inside its rectangle's width, aligns in it, and reports the rendered
// size of all its characters in canvas units (what AutoSize sets the rectangle to). Layout
// changes are picked up lazily; ForceMeshUpdate lays it out at once.

#include <memory>
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

class RichTextLabel final : public Graphic, public ILayoutElement {
  ENGINE_COMPONENT(RichTextLabel)

 public:
  RichTextLabel();

  [[nodiscard]] const std::string& GetText() const { return block_.GetText(); }
  void SetText(std::string text) { block_.SetText(std::move(text)); }
  [[nodiscard]] float GetFontSize() const { return block_.GetFontSize(); }
  void SetFontSize(float size) { block_.SetFontSize(size); }
  [[nodiscard]] TextAnchor GetAlignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  [[nodiscard]] bool GetEnableWordWrapping() const { return wrap_; }
  void SetEnableWordWrapping(bool wrap) { wrap_ = wrap; }
  [[nodiscard]] bool GetRichText() const { return block_.GetRichText(); }
  void SetRichText(bool rich) { block_.SetRichText(rich); }
  [[nodiscard]] float GetLineSpacing() const { return block_.GetLineSpacing(); }
  void SetLineSpacing(float spacing) { block_.SetLineSpacing(spacing); }
  void SetSpriteAsset(std::shared_ptr<const TextSpriteAsset> sprites) {
    block_.SetSpriteAsset(std::move(sprites));
  }
  void SetFont(std::shared_ptr<FontProvider> font) { block_.SetFont(std::move(font)); }
  // The colour with alpha (the graphic's `color`), as a tween would drive it.
  [[nodiscard]] Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }

  // Lays the text out now, in the rectangle's current width.
  void ForceMeshUpdate();
  // Size of all laid-out characters, in canvas units.
  [[nodiscard]] float GetRenderedWidth() const;
  [[nodiscard]] float GetRenderedHeight() const;
  // Size without wrapping (width) and at the current width (height).
  [[nodiscard]] float GetPreferredWidth() const;
  [[nodiscard]] float GetPreferredHeight() const;

  void Draw(DrawList& list, const UiDrawContext& context) const override;
  [[nodiscard]] float GetPreferredSize(int axis) const override;

  // An outline around every character, `outlineWidth` canvas units wide, so the text reads on
  // any background (the damage numbers over the board); a clear colour or no width draws none.
  // It fades with the text.
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;

  // The text settings live in the text block, which lays out again only on a change, so a copy
  // sets each through its setter (the alignment too: a copied member alone leaves the copy's
  // block laid out from the upper left). The font
  // and the inline sprites are chosen by code, not written in templates.
  template <class V>
  static void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v(Field("text", &RichTextLabel::GetText, &RichTextLabel::SetText));
    v(Field("fontSize", &RichTextLabel::GetFontSize, &RichTextLabel::SetFontSize));
    // Through the setter both ways: a copy must hand the alignment to its own text block.
    v(Field("alignment", &RichTextLabel::GetAlignment, &RichTextLabel::SetAlignment));
    v(Field("enableWordWrapping", &RichTextLabel::wrap_));
    v(Field("richText", &RichTextLabel::GetRichText, &RichTextLabel::SetRichText));
    v(Field("lineSpacing", &RichTextLabel::GetLineSpacing, &RichTextLabel::SetLineSpacing));
    v(Field("outlineColor", &RichTextLabel::outlineColor));
    v(Field("outlineWidth", &RichTextLabel::outlineWidth));
  }

 protected:
 private:
  // Keeps the block's wrap width and colour in step with the rectangle and the graphic.
  void Sync() const;
  mutable TextBlock block_;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = true;
};

[[nodiscard]] TextAlignment ToTextAlignment(TextAnchor anchor);

}  // namespace engine
