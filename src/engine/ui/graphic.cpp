#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::DrawColor(float alpha) const {
  Color c = color * state_tint_;
  c.a *= alpha;
  return c;
}

bool Graphic::HitsScreenPoint(Vector2 screen) const {
  const RectTransform* rect = rectTransform();
  const Canvas* canvas = Canvas::Of(gameObject());
  if (rect == nullptr || canvas == nullptr) {
    return false;
  }
  return rect->ContainsWorldPoint(canvas->ScreenToWorld(screen));
}

RectF Graphic::ScreenRect(const Canvas& canvas) const {
  const RectTransform* rect = rectTransform();
  if (rect == nullptr) {
    return {};
  }
  return canvas.ScreenRectOf(*rect);
}

// --- UiImage -------------------------------------------------------------------------------

void UiImage::SetNativeSize() {
  RectTransform* rect = rectTransform();
  if (rect == nullptr || !sprite) {
    return;
  }
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite->PixelWidth()));
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite->PixelHeight()));
}

float UiImage::GetPreferredSize(int axis) const {
  if (!sprite) {
    return 0;
  }
  return static_cast<float>(axis == 0 ? sprite->PixelWidth() : sprite->PixelHeight());
}

Material& UiImage::GetMaterial() {
  if (!material_private_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : Material::Make();
    material_private_ = true;
  }
  return *material_;
}

void UiImage::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  material_private_ = false;
}

void UiImage::SetMaterialColor(std::string_view name, Color c) { GetMaterial().SetColor(name, c); }

Color UiImage::GetMaterialColor(std::string_view name) const {
  return material_ ? material_->GetColor(name) : Color::Clear();
}

void UiImage::Draw(DrawList& list, const UiDrawContext& context) const {
  if (context.canvas == nullptr) {
    return;
  }
  const Material* material = material_.get();
  const Color tint = material ? DrawColor(context.alpha) * material->Tint() : DrawColor(context.alpha);
  if (tint.a <= 0) {
    return;
  }
  const RectF area = ScreenRect(*context.canvas);
  Vector2 min{area.x, area.y};
  Vector2 max{area.xMax(), area.yMax()};
  PixelRect source;
  if (sprite && sprite->texture) {
    source = sprite->rect;
    if (source.w <= 0 || source.h <= 0) {
      source = {0, 0, sprite->texture->Width(), sprite->texture->Height()};
    }
  }
  if (preserveAspect && sprite && source.w > 0 && source.h > 0 && area.w > 0 && area.h > 0) {
    const float aspect = static_cast<float>(source.w) / static_cast<float>(source.h);
    if (area.w / area.h > aspect) {
      const float w = area.h * aspect;
      min.x += (area.w - w) * 0.5f;
      max.x = min.x + w;
    } else {
      const float h = area.w / aspect;
      min.y += (area.h - h) * 0.5f;
      max.y = min.y + h;
    }
  }
  if (type == Type::Filled) {
    if (fill_amount_ <= 0) {
      return;
    }
    const bool from_end = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
      const float w = (max.x - min.x) * fill_amount_;
      const int src_w = static_cast<int>(std::lround(static_cast<float>(source.w) * fill_amount_));
      if (from_end) {
        min.x = max.x - w;
        source.x += source.w - src_w;
      } else {
        max.x = min.x + w;
      }
      source.w = src_w;
    } else {
      const float h = (max.y - min.y) * fill_amount_;
      const int src_h = static_cast<int>(std::lround(static_cast<float>(source.h) * fill_amount_));
      // Texture rows run from the top, the screen from the bottom.
      if (from_end) {
        min.y = max.y - h;
      } else {
        max.y = min.y + h;
        source.y += source.h - src_h;
      }
      source.h = src_h;
    }
  }
  if (sprite && sprite->texture) {
    if (source.w <= 0 || source.h <= 0) {
      return;
    }
    list.AddImage(sprite->texture, source, min, max, tint, context.clip);
  } else {
    list.AddRect(min, max, tint, context.clip);
  }
  if (material != nullptr) {
    DrawQuad& quad = list.Back();
    quad.emission = material->Emission() * context.alpha;
    quad.outline = material->Outline();
    quad.outline_width = material->OutlineWidth();
  }
}

}  // namespace engine
