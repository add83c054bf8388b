#pragma once
// The bridge from the resource database to the renderer: the readers of render-only property
// types (materials) and the render components' registrations.

#include <memory>

#include "engine/assets/asset_types.h"
#include "engine/assets/component_registry.h"

namespace engine {

class Material;
class AnimatorController;
struct RectF;
// A material written in a template: {"_Color": [r, g, b, a], "_OutlineColor": "#000000ff",
// "_OutlineWidth": 3}, colours and floats by property name.
std::shared_ptr<Material> ReadMaterialProperty(const nlohmann::json& value, TemplateContext& ctx);

template <>
struct PropertyReader<std::shared_ptr<Material>> {
  static std::shared_ptr<Material> Read(const nlohmann::json& v, TemplateContext& ctx) {
    return ReadMaterialProperty(v, ctx);
  }
};
// An animator controller: a resource path of its JSON, or the controller written inline.
template <>
struct PropertyReader<std::shared_ptr<const AnimatorController>> {
  static std::shared_ptr<const AnimatorController> Read(const nlohmann::json& v, TemplateContext& ctx);
};
// [x, y, width, height]
template <>
struct PropertyReader<RectF> {
  static RectF Read(const nlohmann::json& v, TemplateContext& ctx);
};

// Camera, SpriteRenderer, LineRenderer, ParticleSystem, Light2D and Animator, with the
// properties listed in render_assets.cpp.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
