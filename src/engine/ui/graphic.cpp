/*
 * Turns graphics into quads on the draw list and tests them against the pointer. UiImage::Draw
 * works in screen pixels: it takes the bounds of the layout rectangle, fits them to the sprite's
 * shape if asked, crops them for a partial fill, and then adds one quad or hands over to
 * DrawSliced for up to nine. Source rectangles in the texture are cut along with the screen
 * rectangle, so a cropped picture is not squashed. The material stays shared until GetMaterial
 * makes a private copy.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Null when the object has a plain transform; callers then draw or hit nothing.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::DrawColor(float alpha) const {
  Color c = color * state_tint_;
  c.a *= alpha;
  return c;
}

// The point is tested on the canvas plane against the rectangle itself, not against the bounding
// box that ScreenRect gives.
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

// The first call copies the shared material, or makes one, so changes here do not reach other
// images. Later calls return the same copy until SetSharedMaterial replaces it.
Material& UiImage::GetMaterial() {
  if (!material_private_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : Material::Make();
    material_private_ = true;
  }
  return *material_;
}

// Clearing the flag makes the next GetMaterial copy again instead of writing into the shared
// material.
void UiImage::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  material_private_ = false;
}

void UiImage::SetMaterialColor(std::string_view name, Color c) { GetMaterial().SetColor(name, c); }

// Reading never creates a material, unlike SetMaterialColor, which goes through GetMaterial.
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
    // A sprite with an empty rectangle shows its whole texture.
    if (source.w <= 0 || source.h <= 0) {
      source = {0, 0, sprite->texture->Width(), sprite->texture->Height()};
    }
  }
  // A sliced picture is meant to stretch: its corners keep their shape instead.
  if (preserveAspect && type != Type::Sliced && sprite && source.w > 0 && source.h > 0 && area.w > 0 &&
      area.h > 0) {
    // The picture is shrunk along one axis and centred. A 100 x 50 source has aspect 2; in a 300 x
    // 100 area (ratio 3) the width becomes 100 * 2 = 200, with 50 left free on either side.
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
      // Screen and source are cut by the same share. At 0.25 a 200 pixel wide area keeps 50 and a
      // 64 pixel source keeps 16; filling from the right moves source.x on by 48 so the right end
      // of the picture shows.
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
        // Filling from the bottom keeps the last rows of the source, so its start moves down past
        // the rows cut off.
        max.y = min.y + h;
        source.y += source.h - src_h;
      }
      source.h = src_h;
    }
  }
  if (sprite && sprite->texture) {
    // A very small fill can round to no source pixels: 64 * 0.005 is 0.32, which gives 0, and
    // nothing is drawn.
    if (source.w <= 0 || source.h <= 0) {
      return;
    }
    if (type == Type::Sliced) {
      DrawSliced(list, context, min, max, source, tint);
      return;
    }
    list.AddImage(sprite->texture, source, min, max, tint, context.clip);
  } else {
    list.AddRect(min, max, tint, context.clip);
  }
  // Back() is the quad just added, so this must directly follow the add.
  DressWithMaterial(list.Back(), context);
}

void UiImage::DressWithMaterial(DrawQuad& quad, const UiDrawContext& context) const {
  if (const Material* material = material_.get()) {
    // The glow is faded here with the canvas groups because it is not part of the tint.
    quad.emission = material->Emission() * context.alpha;
    quad.outline = material->Outline();
    quad.outline_width = material->OutlineWidth();
  }
}

void UiImage::DrawSliced(DrawList& list, const UiDrawContext& context, Vector2 min, Vector2 max,
                         PixelRect source, Color tint) const {
  const RectTransform* rect = rectTransform();
  const Vector2 size = rect != nullptr ? rect->GetSize() : Vector2{};
  // Screen pixels a canvas unit covers: the canvas's scale and every transform's together.
  const float width = max.x - min.x;
  const float height = max.y - min.y;
  // A rectangle without size gives 0 rather than a division by zero, and its borders then take no
  // room.
  const float per_unit_x = size.x > 0 ? width / size.x : 0;
  const float per_unit_y = size.y > 0 ? height / size.y : 0;
  const float scale = std::isfinite(sliceScale) && sliceScale > 0 ? sliceScale : 0;
  // A border is never wider than the picture, nor two borders wider together.
  const int left = std::clamp(sliceBorder.left, 0, source.w);
  // The left border is served first: with 40 on both sides of a 60 pixel source, left keeps 40 and
  // right gets 20.
  const int right = std::clamp(sliceBorder.right, 0, source.w - left);
  const int top = std::clamp(sliceBorder.top, 0, source.h);
  const int bottom = std::clamp(sliceBorder.bottom, 0, source.h - top);
  // On a rectangle smaller than its borders they shrink together and the middle goes.
  const auto fit = [](float& low, float& high, float room) {
    // Borders of 30 and 50 in a room of 40 give k = 0.5, so they become 15 and 25 and meet with no
    // middle between them.
    if (low + high > room && low + high > 0) {
      const float k = std::max(room, 0.0f) / (low + high);
      low *= k;
      high *= k;
    }
  };
  float dest_left = static_cast<float>(left) * scale * per_unit_x;
  float dest_right = static_cast<float>(right) * scale * per_unit_x;
  float dest_bottom = static_cast<float>(bottom) * scale * per_unit_y;
  float dest_top = static_cast<float>(top) * scale * per_unit_y;
  fit(dest_left, dest_right, width);
  fit(dest_bottom, dest_top, height);
  // Every edge on a whole pixel, shared by the parts either side, so no seam opens between them.
  const std::array<float, 4> xs{std::round(min.x), std::round(min.x + dest_left),
                                std::round(max.x - dest_right), std::round(max.x)};
  const std::array<float, 4> ys{std::round(min.y), std::round(min.y + dest_bottom),
                                std::round(max.y - dest_top), std::round(max.y)};
  const std::array<int, 4> source_xs{source.x, source.x + left, source.x + source.w - right,
                                     source.x + source.w};
  // Texture rows run from the top, the screen from the bottom.
  const std::array<int, 4> source_ys{source.y + source.h, source.y + source.h - bottom, source.y + top,
                                     source.y};
  // Row 0 is the bottom one: ys rises while source_ys falls, so a part's top source row is
  // source_ys[row + 1] and its height is the difference.
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      const PixelRect part{source_xs[column], source_ys[row + 1], source_xs[column + 1] - source_xs[column],
                           source_ys[row] - source_ys[row + 1]};
      const Vector2 part_min{xs[column], ys[row]};
      const Vector2 part_max{xs[column + 1], ys[row + 1]};
      // Borders of zero, or a middle squeezed away, leave parts without area. With no borders at
      // all, just the middle part is drawn.
      if (part.w <= 0 || part.h <= 0 || part_max.x <= part_min.x || part_max.y <= part_min.y) {
        continue;
      }
      list.AddImage(sprite->texture, part, part_min, part_max, tint, context.clip);
      DressWithMaterial(list.Back(), context);
    }
  }
}

}  // namespace engine
