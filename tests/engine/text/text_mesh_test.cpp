/*
 * Renders one TextMesh through an orthographic camera into a recording backend and checks its size
 * in world units and its place in pixels. The platform and the backend are attached to the world's
 * services first, then RenderFrame produces the quads that the backend keeps for reading.
 */
#include "engine/text/text_mesh.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

TEST(TextMeshTest, WorldTextIsCentredOnItsTransformAndScaledByCharacterSize) {
  World world;
  HeadlessPlatform platform({1080, 1920});
  RecordingBackend backend({1080, 1920});
  world.Service<PlatformService>().Attach(&platform);
  world.Service<RenderService>().AttachBackend(&backend);
  // Orthographic size is half the visible height, so 10 units span 1920 pixels, or 192 per unit.
  // One unit right of the middle is 540 + 192 = 732.
  GameObject::Create("camera")->AddComponent<Camera>()->SetOrthographicSize(5);

  GameObject* object = GameObject::Create("InsUI");
  object->transform()->SetLocalPosition({1, 0, 0});
  object->transform()->SetLocalScale({2, 2, 2});
  auto* mesh = object->AddComponent<TextMesh>();
  mesh->Block().SetFont(std::make_shared<FixedFontProvider>());
  mesh->SetCharacterSize(0.03f);
  mesh->SetFontSize(100);
  mesh->SetText("攻击");
  // 200 font pixels wide, 0.003 units each, doubled by the scale: 1.2 x 0.6 units.
  const Vector2 size = mesh->GetRenderedSize();
  EXPECT_NEAR(size.x, 1.2f, 1e-4);
  EXPECT_NEAR(size.y, 0.6f, 1e-4);

  world.Service<RenderService>().RenderFrame();
  const auto& quads = backend.LastFrame().Quads();
  ASSERT_EQ(quads.size(), 2u);
  // The block's centre is the transform: (1, 0) in the world is (732, 960) on screen.
  const float left = quads[0].center.x - quads[0].size.x * 0.5f;
  // The outer edges of the two glyphs give the whole block, which is 1.2 * 192 = 230.4 pixels
  // wide.
  const float right = quads[1].center.x + quads[1].size.x * 0.5f;
  EXPECT_NEAR((left + right) * 0.5f, 732, 0.5f);
  EXPECT_NEAR(right - left, 1.2f * 192, 0.5f);
}

}  // namespace
}  // namespace engine
