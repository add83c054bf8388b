/*
 * Checks the mapping between world units and screen pixels in both directions, then which camera
 * Camera::main() returns as cameras are disabled or destroyed. The fixture supplies the first
 * camera and the frame loop.
 */
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"

namespace engine::testing {
namespace {

using CameraTest = RenderFixture;

TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
  struct Case {
    const char* name;
    Vector3 camera_at;
    float size;
    Vector3 world;
    Vector2 screen;
  };
  // The size is half the view height in units: 5 gives 1920 / 10 = 192 px per unit, and 10 gives
  // 96, so (1, 1) lands at (540 + 96, 960 + 96). Screen y grows upwards from the bottom left.
  const Case cases[] = {
      {"origin is the view centre", {0, 0, -10}, 5, {0, 0, 0}, {540, 960}},
      {"one unit right is 192 px", {0, 0, -10}, 5, {1, 0, 0}, {732, 960}},
      {"top edge", {0, 0, -10}, 5, {0, 5, 0}, {540, 1920}},
      {"bottom left corner", {0, 0, -10}, 5, {-2.8125f, -5, 0}, {0, 0}},
      {"moved camera", {3, 2, -10}, 5, {3, 2, 0}, {540, 960}},
      {"zoomed out", {0, 0, -10}, 10, {1, 1, 0}, {636, 1056}},
  };
  for (const Case& c : cases) {
    camera_object_->transform()->SetPosition(c.camera_at);
    camera_->SetOrthographicSize(c.size);
    const Vector3 screen = camera_->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.name;
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.name;
    // The third component is a distance in front of the camera, so with the camera at z = -10 the
    // point returns to z = 0.
    const Vector3 back = camera_->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
    EXPECT_NEAR(back.x, c.world.x, 1e-4) << c.name;
    EXPECT_NEAR(back.y, c.world.y, 1e-4) << c.name;
    EXPECT_NEAR(back.z, c.camera_at.z + 10, 1e-4) << c.name << ": depth is measured from the camera";
  }
}

TEST_F(CameraTest, MainPrefersTheCameraTaggedMainAndForgetsDisabledOnes) {
  GameObject* other = GameObject::Create("Other");
  auto* second = other->AddComponent<Camera>();
  second->SetIsMain(false);
  EXPECT_EQ(Camera::main(), camera_);
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second) << "an untagged camera stands in";
  Destroy(other);
  // The result is checked after a frame has run; the first camera is still disabled, so nothing is
  // left to return.
  loop_.RunFrame(0.016f);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine::testing
