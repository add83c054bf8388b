/*
 * Turns template JSON into render objects: readers build an animator controller, a rectangle or a
 * material from a value, and one function adds the render components to the registry, with custom
 * readers where a value needs a check or goes through a setter. Input of the wrong shape is
 * reported through the context's Fail. The code after each check uses the value without testing it
 * again, so it counts on Fail not returning.
 */
#include "engine/render/render_assets.h"

#include "engine/assets/asset_database.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

std::shared_ptr<const AnimatorController> PropertyReader<std::shared_ptr<const AnimatorController>>::Read(
    const nlohmann::json& value, TemplateContext& ctx) {
  std::string error;
  std::shared_ptr<const AnimatorController> controller;
  if (value.is_string()) {
    const std::string path = value.get<std::string>();
    if (ctx.Database() == nullptr) {
      ctx.Fail("an animator controller path needs a resource database");
    }
    TextAssetPtr text = ctx.Database()->Load<TextAsset>(path);
    if (!text) {
      ctx.Fail("no animator controller at \"" + path + "\"");
    }
    controller = AnimatorController::FromJson(text->Text(), path, error);
  } else if (value.is_object()) {
    // The inline object is turned back into text so both forms go through the same parser; file
    // and JSON path take the place of the resource path.
    controller = AnimatorController::FromJson(value.dump(), ctx.File() + " " + ctx.JsonPath(), error);
  } else {
    ctx.Fail("expected a resource path or an inline controller object");
  }
  // A null controller from either branch means parsing failed, and `error` is passed on as the
  // reason.
  if (!controller) {
    ctx.Fail(error);
  }
  return controller;
}

RectF PropertyReader<RectF>::Read(const nlohmann::json& value, TemplateContext& ctx) {
  const auto v = ReadProperty<std::vector<float>>(value, ctx);
  if (v.size() != 4) {
    ctx.Fail("expected [x, y, width, height]");
  }
  return {v[0], v[1], v[2], v[3]};
}

std::shared_ptr<Material> ReadMaterialProperty(const nlohmann::json& value, TemplateContext& ctx) {
  if (!value.is_object()) {
    ctx.Fail("expected an object of material properties");
  }
  auto material = Material::Make();
  for (const auto& [name, property] : value.items()) {
    TemplateContext::Scope scope(ctx, name);
    // A bare number becomes a float and everything else must read as a colour: 3 goes to SetFloat,
    // "#000000ff" to the colour reader.
    if (property.is_number()) {
      material->SetFloat(name, property.get<float>());
    } else {
      material->SetColor(name, ReadProperty<Color>(property, ctx));
    }
  }
  return material;
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>();
  registry.Add<SpriteRenderer>();
  registry.Add<LineRenderer>()
      .Custom("positions",
              [](LineRenderer& line, const nlohmann::json& value, TemplateContext& ctx) {
                const auto points = ReadProperty<std::vector<Vector3>>(value, ctx);
                if (points.size() != 2) {
                  ctx.Fail("a line has exactly two points");
                }
                line.SetPosition(0, points[0]);
                line.SetPosition(1, points[1]);
              })
      .Property<float>("width", [](LineRenderer& c, float v) { c.SetWidth(v); })
      .Property<Color>("color", [](LineRenderer& l, Color c) { l.SetColor(c); });
  registry.Add<ParticleSystem>();
  registry.Add<Light2D>().Custom("darkArea",
                                 [](Light2D& light, const nlohmann::json& value, TemplateContext& ctx) {
                                   const auto v = ReadProperty<std::vector<float>>(value, ctx);
                                   // Stricter than the RectF reader above: [0, 0, 5, 0] has four
                                   // numbers but is refused for its zero height.
                                   if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) {
                                     ctx.Fail("expected [x, y, width, height] with a positive size");
                                   }
                                   light.SetDarkArea({v[0], v[1], v[2], v[3]});
                                 });
  registry.Add<Animator>();
}

}  // namespace engine
