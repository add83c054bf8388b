// How the screen canvas and the camera share a screen of another shape than the 1080 x 1920
// reference: a taller phone gets a taller canvas (the bottom HUD stays at the bottom, the top
// bar at the top, the board in the middle) and the camera keeps the board's width; a wider
// window keeps the old width match.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace engine::testing {
namespace {

struct SizingCase {
  std::string name;
  Vector2 screen;
  float ui_scale;
  float match;      // the canvas's matchWidthOrHeight
  Vector2 canvas;   // canvas units the screen canvas spans
  float half_view;  // world units above the camera for an orthographic size of 8.6
};

const std::vector<SizingCase>& SizingCases() {
  static const std::vector<SizingCase> cases = {
      {"the reference 1080 x 1920", {1080, 1920}, 1, 0, {1080, 1920}, 8.6f},
      {"the reference at half size", {540, 960}, 1, 0.5f, {1080, 1920}, 8.6f},
      {"a 20:9 phone, 1080 x 2400", {1080, 2400}, 1, 0, {1080, 2400}, 8.6f * 2400 / 1920},
      {"a 20:9 phone, a half match still keeps the width",
       {1080, 2400},
       1,
       0.5f,
       {1080, 2400},
       8.6f * 2400 / 1920},
      {"a 20:9 phone, a height match still keeps the width",
       {1080, 2400},
       1,
       1,
       {1080, 2400},
       8.6f * 2400 / 1920},
      {"a 19.5:9 phone, 1170 x 2532",
       {1170, 2532},
       1,
       0.5f,
       {1080, 2532 * 1080.0f / 1170},
       8.6f * (2532.0f / 1170) / (16.0f / 9)},
      {"a wide window keeps the width match", {1920, 1080}, 1, 0, {1080, 607.5f}, 8.6f},
      {"a wide window keeps the height match", {1920, 1080}, 1, 1, {3413.33f, 1920}, 8.6f},
      {"a square window keeps the half match", {1000, 1000}, 1, 0.5f, {1440, 1440}, 8.6f},
      {"large UI on the reference", {1080, 1920}, 1.1f, 0, {1080 / 1.1f, 1920 / 1.1f}, 8.6f},
      {"small UI on a 20:9 phone", {1080, 2400}, 0.9f, 0.5f, {1200, 2400 / 0.9f}, 8.6f * 2400 / 1920},
  };
  return cases;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 0.01f * std::max(1.0f, std::fabs(b)); }

class CanvasSizing : public UiFixture {};

TEST_F(CanvasSizing, TheCanvasGrowsWithATallScreenAndTheCameraKeepsTheBoardWidth) {
  GameObject* eye = GameObject::Create("Camera");
  Camera* camera = eye->AddComponent<Camera>();
  camera->SetOrthographicSize(8.6f);
  for (const SizingCase& c : SizingCases()) {
    platform_.SetScreenSize(c.screen);
    Ui::Service().SetUiScale(c.ui_scale);
    canvas_->matchWidthOrHeight = c.match;
    Frame();
    const RectF area = canvas_->GetRectTransform()->GetRect();
    const Vector2 size{area.w, area.h};
    EXPECT_TRUE(Near(size.x, c.canvas.x) && Near(size.y, c.canvas.y))
        << c.name << ": the canvas is " << size.x << " x " << size.y << ", not " << c.canvas.x << " x "
        << c.canvas.y;
    EXPECT_TRUE(Near(camera->ViewHalfHeight(), c.half_view))
        << c.name << ": the camera shows " << camera->ViewHalfHeight() << " units up, not " << c.half_view;
    // The canvas fills the screen exactly, whatever its shape.
    EXPECT_TRUE(Near(size.x * canvas_->ScaleFactor(), c.screen.x) &&
                Near(size.y * canvas_->ScaleFactor(), c.screen.y))
        << c.name << ": the canvas does not cover the screen";
  }
}

TEST_F(CanvasSizing, AnchoredElementsKeepTheirEdgeOnATallScreen) {
  // A bottom bar, a top bar and a centred board-sized panel, as the battle lays them out, on a
  // canvas matched half on width and half on height as the game's are.
  canvas_->matchWidthOrHeight = 0.5f;
  RectTransform* bottom = MakeRect("Hud", {0, 150}, {1080, 300});
  bottom->SetAnchorMin({0.5f, 0});
  bottom->SetAnchorMax({0.5f, 0});
  bottom->SetAnchoredPosition({0, 150});
  RectTransform* top = MakeRect("Top", {0, -60}, {1080, 120});
  top->SetAnchorMin({0.5f, 1});
  top->SetAnchorMax({0.5f, 1});
  top->SetAnchoredPosition({0, -60});
  RectTransform* middle = MakeRect("Board", {0, 0}, {1000, 1000});
  struct Case {
    std::string name;
    Vector2 screen;
  };
  const std::vector<Case> cases = {{"16:9", {1080, 1920}}, {"20:9", {1080, 2400}}, {"21:9", {1080, 2520}}};
  for (const Case& c : cases) {
    platform_.SetScreenSize(c.screen);
    Frame();
    const RectF hud = canvas_->ScreenRectOf(*bottom);
    const RectF bar = canvas_->ScreenRectOf(*top);
    const RectF board = canvas_->ScreenRectOf(*middle);
    EXPECT_TRUE(Near(hud.y, 0)) << c.name << ": the HUD's bottom edge is at " << hud.y;
    EXPECT_TRUE(Near(bar.y + bar.h, c.screen.y)) << c.name << ": the top bar ends at " << bar.y + bar.h;
    EXPECT_TRUE(Near(board.y + board.h / 2, c.screen.y / 2)) << c.name << ": the board is not centred";
  }
}

}  // namespace
}  // namespace engine::testing
