#include "game/battle/fire_manager.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/fire_rules.h"

namespace torchfall {

void FireManager::OnFireAwake(EnemyManager* l_Enemy, InterfaceMgr* l_Interface) {
  Current_Enemy = l_Enemy;
  Current_Interface = l_Interface;
  l_Firedata = FireData(100, 10);
  if (engine::GameObject* light = gameObject()->FindChild("BaseLight")) {
    l_Light = light->GetComponent<engine::Light2D>();
  }
  if (Current_Interface) {
    Current_Interface->AddInterface<OnRoundNext>(InterAction(this, &FireManager::FireRound), this);
  }
  FitLightToRows();
}

void FireManager::FireRound(InterData* /*data*/) { FireChange(-1); }

void FireManager::RestoreFire(const FireData& fire) {
  l_Firedata.FirePower = fire.FirePower;
  const float size = torchfall::FireChange(l_Firedata, 0);
  if (l_Light) {
    l_Light->SetShapeLightFalloffSize(size);
    FitLightToRows();
  }
  OnFireChangeAct.Invoke(l_Firedata);
}

void FireManager::FireChange(int ChangeValue) {
  const FireData before = l_Firedata;
  const float size = torchfall::FireChange(l_Firedata, ChangeValue);
  // The fire crackles as it steps down a level or is fed, not at every round's ember.
  if (l_Firedata.FireLevel != before.FireLevel || l_Firedata.FirePower > before.FirePower) {
    AudioManager::PlaySound(game_sounds::kFireCrackle);
  }
  if (l_Light) {
    l_Light->SetShapeLightFalloffSize(size);
    FitLightToRows();
  }
  if (Current_Interface) {
    Current_Interface->OnStartInterface<OnFireChange>(&l_Firedata);
  }
  OnFireChangeAct.Invoke(l_Firedata);
}

namespace {
// The soft edge between the last lit row and the first dark one, in cells.
constexpr float kLightEdgeCells = 0.45f;
}  // namespace

// NOLINTNEXTLINE(readability-make-member-function-const): reshapes the light this manager owns
void FireManager::FitLightToRows() {
  const MapManager* map = Current_Enemy ? Current_Enemy->m_MapMgr.Get() : nullptr;
  if (!l_Light || map == nullptr) {
    return;
  }
  // The light is full up to (1 - 1 / intensity) of its falloff beyond its shape and gone at the
  // whole falloff. An intensity of falloff / edge puts that fade on the edge's width, and the
  // shape's top is set so the fade straddles the line between rows FireLevel - 1 and FireLevel.
  const float cell = map->NodeSize;
  const float falloff = l_Light->GetShapeLightFalloffSize();
  const float edge = kLightEdgeCells * cell;
  const engine::Vector3 first = map->CellWorldPosition({0, 0});
  const float bottom = first.y - cell * 0.5f;
  const float left = first.x - cell * 0.5f;
  const float width = cell * static_cast<float>(map->MapSizeX);
  const float height = cell * static_cast<float>(map->MapSizeY);
  const float lit_line = bottom + cell * static_cast<float>(l_Firedata.FireLevel);
  const float shape_top = lit_line + edge * 0.5f - falloff;
  // Tall enough to reach below the board whatever the fire, wide enough that the falloff
  // never darkens the board's sides.
  const float shape_height = std::max(2 * cell, shape_top - bottom + 2 * cell);
  const float shape_width = width + 2 * falloff + 2 * cell;
  l_Light->SetShapeSize({shape_width, shape_height});
  l_Light->SetIntensity(edge > 0 ? falloff / edge : 0);
  l_Light->SetDarkArea({left, bottom, width, height});
  l_Light->transform()->SetPosition({left + width * 0.5f, shape_top - shape_height * 0.5f, 0});
}

float FireManager::CellLight(std::int32_t X, std::int32_t Y) const {
  const MapManager* map = Current_Enemy ? Current_Enemy->m_MapMgr.Get() : nullptr;
  if (!l_Light || map == nullptr) {
    return 0;
  }
  return l_Light->LitAmount(map->CellWorldPosition({X, Y}).xy());
}

}  // namespace torchfall
