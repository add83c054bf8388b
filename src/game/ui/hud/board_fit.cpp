#include "game/ui/hud/board_fit.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/map_manager.h"

namespace torchfall {

namespace {

constexpr engine::Vector2 kReferenceScreen{1080, 1920};

// The screen rectangle of the HUD part at `path` under `hud`, if it is there and showing.
bool ScreenRect(const engine::GameObject* hud, const char* path, engine::RectF& rect) {
  const engine::GameObject* part = hud->FindChild(path);
  const auto* layout =
      part != nullptr ? dynamic_cast<const engine::RectTransform*>(part->transform()) : nullptr;
  const engine::Canvas* canvas = part != nullptr ? engine::Canvas::Of(part) : nullptr;
  if (layout == nullptr || canvas == nullptr || !part->activeInHierarchy()) {
    return false;
  }
  rect = canvas->ScreenRectOf(*layout);
  return true;
}

}  // namespace

void BoardFit::Fit() {
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* self = gameObject();
  engine::GameObject* battle = self != nullptr && self->transform()->GetParent() != nullptr
                                   ? self->transform()->GetParent()->gameObject()
                                   : nullptr;
  engine::GameObject* map_object = battle != nullptr ? battle->FindChild("MapMgr") : nullptr;
  const MapManager* map = map_object != nullptr ? map_object->GetComponent<MapManager>() : nullptr;
  if (camera == nullptr || map == nullptr) {
    return;
  }
  if (!authored_) {
    authored_ = true;
    authored_size_ = camera->GetOrthographicSize();
    authored_position_ = camera->transform()->GetPosition();
  }
  const engine::Vector2 view = camera->ViewSize();
  if (view.x <= 0 || view.y <= 0) {
    return;
  }
  if (auto* canvas = self->GetComponent<engine::Canvas>()) {
    canvas->FitScreen();
  }
  const float reference_pixel = std::min(view.x / kReferenceScreen.x, view.y / kReferenceScreen.y);
  float low = 0;
  float high = view.y;
  engine::RectF rect;
  if (ScreenRect(self, "BattleUI/DownBg", rect)) {
    low = rect.y + rect.h + kBelowGap * reference_pixel;
  }
  if (ScreenRect(self, "BattleUI/ExitButton", rect)) {
    high = std::min(high, rect.y - kAboveGap * reference_pixel);
  }

  // The board's cells, their edges included, in the world.
  const float cell = map->NodeSize;
  const engine::Vector3 origin = map->transform()->GetPosition();
  const float bottom = origin.y - cell * 0.5f;
  const float top = origin.y + cell * (static_cast<float>(map->MapSizeY) - 0.5f);

  // Never larger than authored: a screen with room to spare shows more around the board.
  const float authored_ppu = view.y / (2 * engine::Camera::ViewHalfHeightFor(authored_size_, view));
  const float room = high - low;
  const float ppu = room > 0 ? std::min(authored_ppu, room / (top - bottom)) : authored_ppu;
  // The camera's half height grows in proportion to its orthographic size on any screen.
  const float half_per_size = engine::Camera::ViewHalfHeightFor(1, view);
  camera->SetOrthographicSize(view.y / (2 * ppu) / half_per_size);

  // The eye heights at which the board's bottom is above `low` and its top below `high`.
  const float half = view.y * 0.5f;
  const float lowest_eye = top - (high - half) / ppu;
  const float highest_eye = bottom - (low - half) / ppu;
  engine::Vector3 eye = authored_position_;
  eye.y = lowest_eye <= highest_eye ? std::clamp(authored_position_.y, lowest_eye, highest_eye)
                                    : (lowest_eye + highest_eye) * 0.5f;
  if (camera->transform()->GetPosition() != eye) {
    camera->transform()->SetPosition(eye);
  }
}

}  // namespace torchfall
