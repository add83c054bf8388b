/*
 * Builds the registry of component types and installs it for as long as a GameInstallation lives,
 * together with the scene loading panel. BuildComponentRegistry fills a new registry, engine
 * modules first, then the game's folders, then the caller's own types. It can also be called alone
 * when only the registry is wanted, without installing anything.
 */
#include "app/game_setup.h"

#include "engine/input/input_assets.h"
#include "engine/render/render_assets.h"
#include "engine/text/text_assets.h"
#include "engine/ui/ui_assets.h"
#include "game/audio/audio_components.h"
#include "game/battle/battle_components.h"
#include "game/core/core_components.h"
#include "game/demo/engine_demo.h"
#include "game/demo/prompt_demo.h"
#include "game/demo/services_demo.h"
#include "game/nodes/node_components.h"
#include "game/nodes/views/view_components.h"
#include "game/save/run_store.h"
#include "game/tables/table_components.h"
#include "game/timing/timing_components.h"
#include "game/triggers/trigger_components.h"
#include "game/ui/event_trigger_ex.h"
#include "game/ui/hud/hud_components.h"
#include "game/ui/info/info_components.h"
#include "game/ui/prompt/prompt_components.h"
#include "game/ui/scene_load_view.h"
#include "game/ui/ui_components.h"
#include "game/ui/views/views_components.h"

using namespace torchfall;

namespace app {

// Each call makes a separate registry. A new group of components needs its register function
// called in this list to become part of it.
std::shared_ptr<const engine::ComponentRegistry> BuildComponentRegistry(const ExtraComponents& extra) {
  auto registry = std::make_shared<engine::ComponentRegistry>();
  engine::RegisterAssetComponents(*registry);
  engine::RegisterRenderComponents(*registry);
  engine::RegisterTextComponents(*registry);
  engine::RegisterUiComponents(*registry);
  engine::RegisterInputComponents(*registry);
  torchfall::RegisterCoreComponents(*registry);
  torchfall::RegisterBattleComponents(*registry);
  torchfall::RegisterSaveComponents(*registry);
  torchfall::RegisterGameUiComponents(*registry);
  torchfall::RegisterHudComponents(*registry);
  torchfall::RegisterPromptComponents(*registry);
  torchfall::RegisterInfoPanelComponents(*registry);
  torchfall::RegisterTableComponents(*registry);
  torchfall::RegisterDemoComponents(*registry);
  torchfall::RegisterPromptDemoComponents(*registry);
  torchfall::RegisterTriggerComponents(*registry);
  torchfall::RegisterNodeComponents(*registry);
  torchfall::RegisterTimingComponents(*registry);
  torchfall::RegisterServicesDemoComponents(*registry);
  torchfall::RegisterNodeViewComponents(*registry);
  torchfall::RegisterAudioComponents(*registry);
  torchfall::RegisterViewsComponents(*registry);
  torchfall::RegisterEventTriggerExComponents(*registry);
  // An empty function, the default, adds nothing; the test is needed because calling it would
  // throw.
  if (extra) {
    extra(*registry);
  }
  // Returned as a pointer to const, so types are added only in this function, before anyone else
  // holds the registry.
  return registry;
}

// Members are initialised in the order the class declares them, so the registry is in place before
// the loading panel's screen is made, and they are let go in reverse.
GameInstallation::GameInstallation(const ExtraComponents& extra)
    : registry_(BuildComponentRegistry(extra)), load_screen_(torchfall::MakeSceneLoadPanelScreen()) {}

}  // namespace app
