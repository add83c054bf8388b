#pragma once
// A world with a recording backend and a main camera: 1080 x 1920 view, orthographic size 5,
// so one world unit is 192 pixels and the origin sits at the view's centre.

#include <gtest/gtest.h>

#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_service.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture() {
    world_.Service<PlatformService>().Attach(&platform_);
    world_.Service<RenderService>().AttachBackend(&backend_);
    // The camera comes after the platform and the backend are attached, so not in the initializers.
    GameObject* camera = GameObject::Create("Main Camera");
    camera_object_ = camera;
    camera_ = camera->AddComponent<Camera>();
    camera_->SetOrthographicSize(5);
  }

  // Renders one frame and returns its quads.
  const std::vector<DrawQuad>& Frame() {
    world_.Service<RenderService>().RenderFrame();
    return backend_.LastFrame().Quads();
  }

  static TexturePtr Picture(int w, int h) {
    return Texture::Make(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
  }

  World world_;
  HeadlessPlatform platform_{{1080, 1920}};
  RecordingBackend backend_{{1080, 1920}};
  FrameLoop loop_{world_};
  GameObject* camera_object_ = nullptr;
  Camera* camera_ = nullptr;
};

}  // namespace engine::testing
