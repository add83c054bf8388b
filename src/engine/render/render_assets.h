#pragma once
// The bridge from the resource database to the renderer: resource sprites become sprite
// frames over the same pixels (one texture per image, no copy), templates may name sprites
// wherever a SpriteFramePtr is read, and the render components register their properties.

#include <memory>

#include "engine/assets/asset_types.h"
#include "engine/assets/component_registry.h"
#include "engine/render/sprite_frame.h"

namespace engine {

// The texture showing `image`; the same one for as long as the image lives.
[[nodiscard]] TexturePtr TextureOf(const ImagePtr& image);
// A renderer's view of a resource sprite (null for null).
[[nodiscard]] SpriteFramePtr ToSpriteFrame(const SpritePtr& sprite);

// A resource path of a sprite, as for SpritePtr ("Sprite/Floor#2" picks one of a sheet).
template <>
struct PropertyReader<SpriteFramePtr> {
  static SpriteFramePtr Read(const nlohmann::json& v, TemplateContext& ctx) {
    return v.is_null() ? nullptr : ToSpriteFrame(ReadProperty<SpritePtr>(v, ctx));
  }
};

class Material;
// A material written in a template: {"_Color": [r, g, b, a], "_OutlineColor": "#000000ff",
// "_OutlineWidth": 3}, colours and floats by property name.
std::shared_ptr<Material> ReadMaterialProperty(const nlohmann::json& value, TemplateContext& ctx);

// Camera, SpriteRenderer, LineRenderer, ParticleSystem, Light2D and Animator, with the
// properties listed in render_assets.cpp.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
