/*
 * Parses object templates from JSON text and checks that the render components built from them
 * carry the written values, or that a bad property is refused with a useful log message. The
 * fixture registers the component types and hands the registry to an AssetDatabase. Good templates
 * are then instantiated and read back, while broken ones must give a null template.
 */
#include "engine/render/render_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_source.h"
#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/light2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace engine::testing {
namespace {

class RenderAssetsTest : public RenderFixture {
 protected:
  RenderAssetsTest() {
    // Both registration calls come before the database is made, so the types named by "type" in
    // the templates are known by the time anything is parsed.
    auto registry = std::make_shared<ComponentRegistry>();
    RegisterAssetComponents(*registry);
    RegisterRenderComponents(*registry);
    // The temporary folder only gives the database a source; the tests pass their JSON in as
    // strings, with a made-up path for messages.
    database_ =
        std::make_shared<AssetDatabase>(MakeFolderSource(std::filesystem::temp_directory_path()), registry);
  }
  std::shared_ptr<AssetDatabase> database_;
};

// Colours appear both as arrays and as a hex string. The animator's controller is written inline
// instead of as a resource path, and its transition has no "from".
constexpr const char* kEnemy = R"({
  "name": "Enemy",
  "components": [
    {"type": "SpriteRenderer", "color": [1, 1, 1, 0.5], "sortingOrder": 3, "flipX": true,
     "material": {"_OutlineColor": [0, 0, 0, 1], "_OutlineWidth": 2, "_EmissionColor": "#40404000"}},
    {"type": "Animator", "controller": {"default": "Idle", "triggers": ["Hit"], "states": {"Idle": {}, "Hit": {"length": 0.1}},
                                        "transitions": [{"to": "Hit", "trigger": "Hit"}]}}
  ],
  "children": [
    {"name": "BaseLight", "components": [{"type": "Light2D", "shapeLightFalloffSize": 4, "shapeSize": [7, 1],
                                          "darkArea": [-4, -5, 8, 10], "darkness": [0, 0, 0, 0.7]}]},
    {"name": "DragLine", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 2, 0]], "width": 0.1}]},
    {"name": "DeathEffect", "components": [{"type": "ParticleSystem", "burstCount": 7, "startColor": [1, 0, 0, 1],
                                            "lifetimeMin": 0.2, "lifetimeMax": 0.3}]}
  ]
})";

TEST_F(RenderAssetsTest, TemplatesBuildRenderComponents) {
  const TemplatePtr enemy = database_->ParseTemplate(kEnemy, "Enemy/Slime.json", "Enemy");
  ASSERT_NE(enemy, nullptr);
  // The checks run on an instance, so they cover both the parsing and the copying of values into
  // live components.
  GameObject* copy = Instantiate(*enemy);
  auto* sprite = copy->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetColor(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(sprite->GetSortingOrder(), 3);
  EXPECT_TRUE(sprite->GetFlipX());
  EXPECT_EQ(sprite->GetMaterialColor("_OutlineColor"), Color::Black());
  EXPECT_EQ(sprite->GetSharedMaterial()->OutlineWidth(), 2);
  // The hex pair 40 is 64 out of 255, about 0.251.
  EXPECT_NEAR(sprite->GetMaterialColor("_EmissionColor").r, 0x40 / 255.0f, 1e-4);

  auto* animator = copy->GetComponent<Animator>();
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  // With no "from" given, the transition must still apply while the animator is in Idle.
  animator->SetTrigger("Hit");
  EXPECT_EQ(animator->GetCurrentStateName(), "Hit");

  auto* light = copy->FindChild("BaseLight")->GetComponent<Light2D>();
  EXPECT_EQ(light->GetShapeLightFalloffSize(), 4);
  EXPECT_EQ(light->GetDarkArea(), (RectF{-4, -5, 8, 10}));
  auto* line = copy->FindChild("DragLine")->GetComponent<LineRenderer>();
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 2, 0}));
  auto* effect = copy->FindChild("DeathEffect")->GetComponent<ParticleSystem>();
  // The burst is emitted by Play itself, so the count is 7 before any time is simulated.
  effect->Play();
  EXPECT_EQ(effect->ParticleCount(), 7u);
}

TEST_F(RenderAssetsTest, BadRenderPropertiesNameTheFileAndPlace) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // The dark area fails on its zero width and the line on its third point. The two-state
  // controller is refused because nothing says which state to start in. The "next" case shows that
  // a controller error also reaches the log when the controller sits inside a template.
  const std::vector<Case> cases = {
      {R"({"components": [{"type": "Light2D", "darkArea": [0, 0, 0, 1]}]})",
       "expected [x, y, width, height] with a positive size"},
      {R"({"components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 1], [2, 2]]}]})",
       "a line has exactly two points"},
      {R"({"components": [{"type": "SpriteRenderer", "material": {"_Color": "blue-ish"}}]})",
       "/components/0/material/_Color"},
      {R"({"components": [{"type": "Animator", "controller": {"states": {"A": {"next": "B"}}}}]})",
       "no state named \"B\""},
      {R"({"components": [{"type": "Animator", "controller": {"states": {"A": {}, "B": {}}}}]})",
       "several states need a \"default\""},
      {R"({"components": [{"type": "Animator", "controller": 3}]})",
       "expected a resource path or an inline controller object"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps one case's messages from satisfying the next one's checks.
    LogCapture log;
    EXPECT_EQ(database_->ParseTemplate(c.json, "Enemy/Broken.json", "Broken"), nullptr) << c.json;
    EXPECT_TRUE(log.Contains("Enemy/Broken.json")) << c.json;
    // The expected text may be any part of the log, so wording around it can change freely; on
    // failure the first captured message is printed, if there is one.
    EXPECT_TRUE(log.Contains(c.expected)) << c.json << "\n"
                                          << (log.Texts().empty() ? "" : log.Texts().front());
  }
}

}  // namespace
}  // namespace engine::testing
