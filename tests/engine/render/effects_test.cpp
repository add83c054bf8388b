/*
 * Checks particle bursts and 2D lights, partly through the component's own queries and partly
 * through the quads that Frame() returns for drawing. Bursts are advanced by hand with Simulate,
 * so their age at the time of drawing is known. Pixel figures rest on the fixture's view, where
 * one unit is 192 px and the centre is (540, 960).
 */
#include <gtest/gtest.h>

#include "engine/render/light2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_fixture.h"

namespace engine::testing {
namespace {

using EffectsTest = RenderFixture;

TEST_F(EffectsTest, ABurstLivesItsLifetimeAndFadesAndShrinks) {
  GameObject* object = GameObject::Create("burst");
  auto* effect = object->AddComponent<ParticleSystem>();
  ParticleSystem::Settings settings;
  settings.burstCount = 12;
  // Equal minimum and maximum leave no random spread, so the twelve particles share one age and
  // speed and can be held to the same figures.
  settings.lifetimeMin = settings.lifetimeMax = 1;
  settings.speedMin = settings.speedMax = 2;
  settings.startColor = {1, 0, 0, 1};
  settings.endColor = {1, 0, 0, 0};
  settings.startSize = 1;
  settings.endSize = 0;
  effect->SetSettings(settings);
  EXPECT_FALSE(effect->IsPlaying());
  effect->Play();
  EXPECT_EQ(effect->ParticleCount(), 12u);
  effect->Simulate(0.5f);
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 12u);
  for (const DrawQuad& quad : quads) {
    EXPECT_NEAR(quad.tint.a, 0.5f, 1e-4) << "colour over life";
    EXPECT_NEAR(quad.size.x, 96, 1e-2) << "size over life: half of one unit";
    const float distance = (quad.center - Vector2{540, 960}).Length();
    EXPECT_NEAR(distance, 192, 0.5f) << "speed 2 for 0.5 s is one unit";
  }
  // The total age is now 1.1 s, past the 1 s lifetime.
  effect->Simulate(0.6f);
  EXPECT_EQ(effect->ParticleCount(), 0u);
  EXPECT_FALSE(effect->IsPlaying()) << "a burst that is not looping ends with its particles";
}

TEST_F(EffectsTest, ABurstGrowsWithItsTransformScale) {
  GameObject* object = GameObject::Create("burst");
  object->transform()->SetLocalScale({3, 3, 3});
  auto* effect = object->AddComponent<ParticleSystem>();
  ParticleSystem::Settings settings;
  settings.burstCount = 1;
  settings.startSize = settings.endSize = 1;
  settings.speedMin = settings.speedMax = 1;
  effect->SetSettings(settings);
  effect->Play();
  effect->Simulate(0.1f);
  const auto& quads = Frame();
  ASSERT_EQ(quads.size(), 1u);
  // The scale applies to the travelled distance as well as the size: 1 * 0.1 s * 3 gives 0.3
  // units.
  EXPECT_NEAR(quads[0].size.x, 3 * 192, 1e-2);
  EXPECT_NEAR((quads[0].center - Vector2{540, 960}).Length(), 0.3f * 192, 0.5f);
}

TEST_F(EffectsTest, LightFallsOffOverItsFalloffSize) {
  GameObject* object = GameObject::Create("light");
  auto* light = object->AddComponent<Light2D>();
  // The size is the full width, so the edge is at 1. The point at 3 is 2 units out of a falloff of
  // 4, which leaves half the light.
  light->SetShapeSize({2, 2});
  light->SetShapeLightFalloffSize(4);
  struct Case {
    const char* name;
    Vector2 point;
    float lit;
  };
  const Case cases[] = {
      {"centre", {0, 0}, 1},
      {"inside the shape", {0.9f, -0.9f}, 1},
      {"on the edge", {1, 0}, 1},
      {"half the falloff out", {3, 0}, 0.5f},
      {"beyond the falloff", {6, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(light->LitAmount(c.point), c.lit, 1e-4) << c.name;
  }
  // The point is half a unit past the edge. With a zero falloff there is no ramp to divide by, and
  // the result must be plain 0.
  light->SetShapeLightFalloffSize(0);
  EXPECT_EQ(light->LitAmount({1.5f, 0}), 0) << "no falloff: a hard edge";
}

TEST_F(EffectsTest, LightOverlayCoversTheDarkAreaAndIsRemadeOnlyWhenChanged) {
  GameObject* object = GameObject::Create("light");
  auto* light = object->AddComponent<Light2D>();
  // The rectangle is x, y, width, height, so it spans -2 to 2 around the origin and its quad is
  // centred in the view.
  light->SetDarkArea({-2, -2, 4, 4});
  light->SetShapeSize({1, 1});
  light->SetShapeLightFalloffSize(1);
  auto quads = Frame();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].center.x, 540, 1e-3);
  EXPECT_NEAR(quads[0].size.x, 4 * 192, 1e-3);
  const TexturePtr mask = quads[0].texture;
  const auto revision = mask->Revision();
  // The centre texel is lit (clear), the corner is dark.
  const int w = mask->Width();
  const int h = mask->Height();
  // Texels are four bytes with alpha last. Alpha is the darkness: 0 at the lit centre, while index
  // 3 is the alpha of the first texel, a corner beyond the light's reach of 1.5 units.
  EXPECT_EQ(mask->Pixels()[((h / 2) * w + w / 2) * 4 + 3], 0);
  EXPECT_GT(mask->Pixels()[3], 200);
  quads = Frame();
  // The revision stands for the mask's contents; a change here would mean the pixels were rebuilt
  // for nothing.
  EXPECT_EQ(quads[0].texture->Revision(), revision) << "unchanged light, same overlay";
  light->SetShapeLightFalloffSize(2);
  quads = Frame();
  EXPECT_NE(quads[0].texture->Revision(), revision);
}

}  // namespace
}  // namespace engine::testing
