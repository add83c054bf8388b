#pragma once
// Things a canvas draws and the pointer can hit: a rectangle with a colour. UiImage shows a
// sprite (or a plain colour) and can be filled part way; the text label is RichTextLabel
// (rich_text_label.h). Any graphic with raycastTarget set catches the pointer over its
// rectangle.

#include <memory>
#include <string>

#include "engine/core/enum_range.h"
#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/render/colorable.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/layout_element.h"

namespace engine {

class Canvas;
class RectTransform;

// How a subtree is being drawn: where its canvas maps to the screen, what it is clipped to,
// and the faded alpha of the canvas groups above it.
struct UiDrawContext {
  const Canvas* canvas = nullptr;
  const RectF* clip = nullptr;
  float alpha = 1;
};

class Graphic : public Component {
 public:
  ~Graphic() override = default;

  Color color = Color::White();
  bool raycastTarget = true;

  [[nodiscard]] RectTransform* rectTransform() const;
  // The colour a selectable puts over the graphic for its state (normal, pressed, disabled).
  [[nodiscard]] Color GetStateTint() const { return state_tint_; }
  void SetStateTint(Color tint) { state_tint_ = tint; }
  [[nodiscard]] Color DrawColor(float alpha) const;

  // Whether the screen point falls inside this graphic's rectangle on its canvas.
  [[nodiscard]] bool HitsScreenPoint(Vector2 screen) const;
  // The screen rectangle that holds the graphic (its corners' bounds).
  [[nodiscard]] RectF ScreenRect(const Canvas& canvas) const;

  virtual void Draw(DrawList& /*list*/, const UiDrawContext& /*context*/) const {}

  // The state tint is the selectable's business at run time, so a copy starts untinted.
  template <class V>
  static void VisitFields(V& v) {
    v(Field("color", &Graphic::color));
    v(Field("raycastTarget", &Graphic::raycastTarget));
  }

 protected:
  Graphic() = default;

 private:
  Color state_tint_ = Color::White();
};

// The edges of a sliced picture that keep their size when it is stretched, in the sprite's
// pixels: corners stay whole, the edges stretch one way, the middle both ways.
struct SliceBorder {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
};

// A picture on a layout rectangle. Like a sprite renderer it may carry a material whose "_Color"
// tints it, "_EmissionColor" adds a glow and "_OutlineColor" outlines it; the HP bar flashes
// that way. Images share their template's material until one asks for a private copy.
class UiImage final : public Graphic, public ILayoutElement, public Colorable {
  ENGINE_COMPONENT(UiImage)

 public:
  // Sliced: the picture is cut by sliceBorder into nine parts, so a framed panel keeps its
  // corners and rims at any size.
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical };

  UiImage() = default;

  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // 0 = from the left (or bottom), 1 = from the right (or top).
  int fillOrigin = 0;
  bool preserveAspect = false;
  SliceBorder sliceBorder;
  // Canvas units one border pixel covers: 0.5 draws the corners at half the sprite's size.
  float sliceScale = 1;

  [[nodiscard]] float GetFillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount) { fill_amount_ = Clamp01(amount); }
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  [[nodiscard]] Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  // The image's own material (copied from the shared one, or made, on first use).
  [[nodiscard]] Material& GetMaterial();
  [[nodiscard]] const std::shared_ptr<Material>& GetSharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetMaterialColor(std::string_view name, Color c) override;
  [[nodiscard]] Color GetMaterialColor(std::string_view name) const override;

  void Draw(DrawList& list, const UiDrawContext& context) const override;
  [[nodiscard]] float GetPreferredSize(int axis) const override;

  // A copy shares the template's material again: only the image that asked owns a copy.
  template <class V>
  static void VisitFields(V& v) {
    Graphic::VisitFields(v);
    v(Field("sprite", &UiImage::sprite));
    v(Field("imageType", &UiImage::type));
    v(Field("fillMethod", &UiImage::fillMethod));
    v(Field("fillOrigin", &UiImage::fillOrigin));
    v(Field("fillAmount", &UiImage::fill_amount_, &UiImage::SetFillAmount));
    v(Field("preserveAspect", &UiImage::preserveAspect));
    v(Field("sliceBorder", &UiImage::sliceBorder));
    v(Field("sliceScale", &UiImage::sliceScale));
    v(Field("material", &UiImage::GetSharedMaterial, &UiImage::SetSharedMaterial));
  }

 private:
  // The nine parts of a sliced picture over the screen rectangle [min, max].
  void DrawSliced(DrawList& list, const UiDrawContext& context, Vector2 min, Vector2 max, PixelRect source,
                  Color tint) const;
  // The material's glow and outline on a quad of the image.
  void DressWithMaterial(DrawQuad& quad, const UiDrawContext& context) const;

  float fill_amount_ = 1;
  std::shared_ptr<Material> material_;  // null: none, plain tint
  bool material_private_ = false;
};
ENGINE_ENUM_RANGE(UiImage::Type, Simple, Sliced)
ENGINE_ENUM_RANGE(UiImage::FillMethod, Horizontal, Vertical)

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
ENGINE_ENUM_RANGE(TextAnchor, UpperLeft, LowerRight)

// Clips everything below it (drawing and pointer hits) to its own rectangle.
class RectMask2D final : public Component {
  ENGINE_COMPONENT(RectMask2D)

 public:
  RectMask2D() = default;
};

}  // namespace engine
