#pragma once
// A world with a headless 1080 x 1920 screen, a screen canvas and an event system, and
// helpers to make UI objects and to press the pointer on them.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/headless/headless_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine::testing {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    world_.Service<PlatformService>().Attach(&platform_);
    Ui::Service();
    GameObject* system = GameObject::Create("EventSystem");
    system->AddComponent<EventSystem>();
    // The canvas comes after the platform and the UI service, so not in the initializers.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas_object_ = canvas;
    canvas_ = canvas->AddComponent<Canvas>();
  }

  // A child rectangle of `parent` (the canvas when null) centred at `position` of the parent.
  RectTransform* MakeRect(const std::string& name, Vector2 position, Vector2 size,
                          GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent ? parent : canvas_object_);
    auto* rect = object->ReplaceTransform<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
  }
  UiImage* MakeImage(const std::string& name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    return MakeRect(name, position, size, parent)->gameObject()->AddComponent<UiImage>();
  }
  // Screen pixels of a canvas point (canvas origin at the screen centre).
  Vector2 Screen(Vector2 canvas_point) const { return canvas_->WorldToScreen(Vector3(canvas_point)); }

  void Frame(float seconds = 1.0f / 60.0f) { loop_.RunFrame(seconds); }
  void Tap(Vector2 canvas_point, int finger = 0) {
    platform_.InjectDown(Screen(canvas_point), finger);
    Frame();
    platform_.InjectUp(Screen(canvas_point), finger);
    Frame();
  }

  // Fixed metrics: Latin letters half a size wide, ideographs a full size, lines one size.
  Installation<FontProvider> font_{std::make_shared<FixedFontProvider>()};
  World world_;
  HeadlessPlatform platform_{{1080, 1920}};
  FrameLoop loop_{world_};
  GameObject* canvas_object_ = nullptr;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine::testing
