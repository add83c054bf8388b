/*
 * Adds the battle HUD's component types to the registry it is given, one Add call per type, and
 * keeps no state of its own; a new HUD component needs its own Add here.
 */
#include "game/ui/hud/hud_components.h"

#include "engine/assets/component_registry.h"
#include "game/ui/hud/attribute_ui.h"
#include "game/ui/hud/battle_down_ui.h"
#include "game/ui/hud/battle_ui.h"
#include "game/ui/hud/board_fit.h"
#include "game/ui/hud/hp_slider.h"
#include "game/ui/hud/hp_slider_base.h"
#include "game/ui/hud/player_hp_slider.h"
#include "game/ui/hud/ui_damage_manager.h"

namespace torchfall {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Add<BattleUI>();
  registry.Add<BattleDownUI>();
  registry.Add<BoardFit>();
  registry.Add<AttributeUi>();
  registry.Add<HpSliderBase>();
  registry.Add<PlayerHpSlider>();
  registry.Add<HpSlider>();
  registry.Add<UIDamageManager>();
}

}  // namespace torchfall
