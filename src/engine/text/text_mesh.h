#pragma once
// Text drawn in the world, anchored at its transform: one layout unit (a font pixel) is
// characterSize / 10 world units, times the transform's scale. The anchor says which point of
// the text block sits on the transform (middle centre: the block is centred on it).

#include <string>

#include "engine/render/renderer2d.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextMesh final : public Renderer2D {
  ENGINE_COMPONENT(TextMesh)

 public:
  TextMesh();

  [[nodiscard]] const std::string& GetText() const { return block_.GetText(); }
  void SetText(std::string text) { block_.SetText(std::move(text)); }
  [[nodiscard]] float GetFontSize() const { return block_.GetFontSize(); }
  void SetFontSize(float size) { block_.SetFontSize(size); }
  [[nodiscard]] float GetCharacterSize() const { return character_size_; }
  void SetCharacterSize(float size) { character_size_ = size; }
  [[nodiscard]] Color GetColor() const { return block_.GetColor(); }
  void SetColor(Color color) { block_.SetColor(color); }
  [[nodiscard]] TextAlignment GetAnchor() const { return block_.GetAlignment(); }
  void SetAnchor(TextAlignment anchor) { block_.SetAlignment(anchor); }

  // Size of the laid-out text in world units (at the transform's scale).
  [[nodiscard]] Vector2 GetRenderedSize();
  void ForceMeshUpdate() { block_.ForceMeshUpdate(); }
  [[nodiscard]] TextBlock& Block() { return block_; }

  // The text settings live in the text block, which lays out again only on a change.
  template <class V>
  static void VisitFields(V& v) {
    Renderer2D::VisitFields(v);
    v(Field("text", &TextMesh::GetText, &TextMesh::SetText));
    v(Field("fontSize", &TextMesh::GetFontSize, &TextMesh::SetFontSize));
    v(Field("characterSize", &TextMesh::character_size_));
    v(Field("color", &TextMesh::GetColor, &TextMesh::SetColor));
    v(Field("anchor", &TextMesh::GetAnchor, &TextMesh::SetAnchor));
  }

  void Submit(DrawList& list, const Camera& camera) override;

 private:
  TextBlock block_;
  float character_size_ = 1;
};

}  // namespace engine
