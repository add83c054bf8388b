#include "engine/render/render_assets.h"

#include "engine/assets/asset_database.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {

void ReadMaterial(SpriteRenderer& renderer, const nlohmann::json& value, TemplateContext& ctx) {
  renderer.SetSharedMaterial(ReadMaterialProperty(value, ctx));
}

void ReadController(Animator& animator, const nlohmann::json& value, TemplateContext& ctx) {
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
    controller = AnimatorController::FromJson(value.dump(), ctx.File() + " " + ctx.JsonPath(), error);
  } else {
    ctx.Fail("expected a resource path or an inline controller object");
  }
  if (!controller) {
    ctx.Fail(error);
  }
  animator.SetController(controller);
}

}  // namespace

std::shared_ptr<Material> ReadMaterialProperty(const nlohmann::json& value, TemplateContext& ctx) {
  if (!value.is_object()) {
    ctx.Fail("expected an object of material properties");
  }
  auto material = Material::Make();
  for (const auto& [name, property] : value.items()) {
    TemplateContext::Scope scope(ctx, name);
    if (property.is_number()) {
      material->SetFloat(name, property.get<float>());
    } else {
      material->SetColor(name, ReadProperty<Color>(property, ctx));
    }
  }
  return material;
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>()
      .Property<float>("orthographicSize", [](Camera& c, float v) { c.SetOrthographicSize(v); })
      .Property<Color>("backgroundColor", [](Camera& c, Color v) { c.SetBackgroundColor(v); })
      .Property<bool>("isMain", [](Camera& c, bool v) { c.SetIsMain(v); });

  registry.Add<SpriteRenderer>()
      .Property<SpritePtr>("sprite", [](SpriteRenderer& r, SpritePtr s) { r.SetSprite(std::move(s)); })
      .Property<Color>("color", [](SpriteRenderer& r, Color c) { r.SetColor(c); })
      .Property<int>("sortingOrder", [](SpriteRenderer& c, int v) { c.SetSortingOrder(v); })
      .Property<bool>("flipX", [](SpriteRenderer& c, bool v) { c.SetFlipX(v); })
      .Property<bool>("flipY", [](SpriteRenderer& c, bool v) { c.SetFlipY(v); })
      .Custom("material", ReadMaterial);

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
      .Property<float>("startWidth", [](LineRenderer& c, float v) { c.SetStartWidth(v); })
      .Property<float>("endWidth", [](LineRenderer& c, float v) { c.SetEndWidth(v); })
      .Property<Color>("color", [](LineRenderer& l, Color c) { l.SetColor(c); })
      .Property<Color>("startColor", [](LineRenderer& c, Color v) { c.SetStartColor(v); })
      .Property<Color>("endColor", [](LineRenderer& c, Color v) { c.SetEndColor(v); })
      .Property<bool>("useWorldSpace", [](LineRenderer& c, bool v) { c.SetUseWorldSpace(v); })
      .Property<int>("sortingOrder", [](LineRenderer& c, int v) { c.SetSortingOrder(v); });

  using P = ParticleSystem;
  registry.Add<ParticleSystem>()
      .Property<int>("burstCount", [](P& p, int v) { p.GetSettings().burstCount = v; })
      .Property<float>("lifetimeMin", [](P& p, float v) { p.GetSettings().lifetimeMin = v; })
      .Property<float>("lifetimeMax", [](P& p, float v) { p.GetSettings().lifetimeMax = v; })
      .Property<float>("speedMin", [](P& p, float v) { p.GetSettings().speedMin = v; })
      .Property<float>("speedMax", [](P& p, float v) { p.GetSettings().speedMax = v; })
      .Property<float>("direction", [](P& p, float v) { p.GetSettings().direction = v; })
      .Property<float>("spreadAngle", [](P& p, float v) { p.GetSettings().spreadAngle = v; })
      .Property<Color>("startColor", [](P& p, Color v) { p.GetSettings().startColor = v; })
      .Property<Color>("endColor", [](P& p, Color v) { p.GetSettings().endColor = v; })
      .Property<float>("startSize", [](P& p, float v) { p.GetSettings().startSize = v; })
      .Property<float>("endSize", [](P& p, float v) { p.GetSettings().endSize = v; })
      .Property<Vector2>("gravity", [](P& p, Vector2 v) { p.GetSettings().gravity = v; })
      .Property<bool>("playOnAwake", [](P& p, bool v) { p.GetSettings().playOnAwake = v; })
      .Property<bool>("loop", [](P& p, bool v) { p.GetSettings().loop = v; })
      .Property<float>("duration", [](P& p, float v) { p.GetSettings().duration = v; })
      .Property<bool>("additive", [](P& p, bool v) { p.GetSettings().additive = v; })
      .Property<SpritePtr>("sprite", [](P& p, SpritePtr s) { p.SetSprite(std::move(s)); })
      .Property<int>("sortingOrder", [](ParticleSystem& c, int v) { c.SetSortingOrder(v); });

  registry.Add<Light2D>()
      .Property<float>("shapeLightFalloffSize", [](Light2D& c, float v) { c.SetShapeLightFalloffSize(v); })
      .Property<Vector2>("shapeSize", [](Light2D& c, Vector2 v) { c.SetShapeSize(v); })
      .Property<Color>("darkness", [](Light2D& c, Color v) { c.SetDarkness(v); })
      .Custom("darkArea",
              [](Light2D& light, const nlohmann::json& value, TemplateContext& ctx) {
                const auto v = ReadProperty<std::vector<float>>(value, ctx);
                if (v.size() != 4 || v[2] <= 0 || v[3] <= 0) {
                  ctx.Fail("expected [x, y, width, height] with a positive size");
                }
                light.SetDarkArea({v[0], v[1], v[2], v[3]});
              })
      .Property<float>("intensity", [](Light2D& c, float v) { c.SetIntensity(v); })
      .Property<int>("sortingOrder", [](Light2D& c, int v) { c.SetSortingOrder(v); });

  registry.Add<Animator>()
      .Custom("controller", ReadController)
      .Property<std::vector<SpritePtr>>(
          "frames", [](Animator& a, std::vector<SpritePtr> f) { a.SetFrames(std::move(f)); });
}

}  // namespace engine
