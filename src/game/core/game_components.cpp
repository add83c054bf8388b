/*
 * Builds the table in which component types are looked up. InstallComponentRegistry fills a fresh
 * registry with the engine modules' types, then the game's through RegisterGameComponents, then
 * whatever the caller adds, and only then installs it. Control runs straight from top to bottom,
 * and no state is kept here.
 */
#include "game/core/game_components.h"

#include <memory>

#include "engine/assets/component_registry.h"
#include "engine/input/input_assets.h"
#include "engine/render/render_assets.h"
#include "engine/text/text_assets.h"
#include "engine/ui/ui_assets.h"
#include "game/core/ab_mgr.h"
#include "game/core/scene_load_manager.h"
#include "game/demo/engine_demo.h"
#include "game/nodes/node_components.h"
#include "game/tables/binary_data_awake.h"
#include "game/triggers/trigger_components.h"
#include "game/ui/base_panel.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  registry.Add<BasePanel>();
  registry.Add<SceneLoadView>();
  registry.Add<SceneLoadManager>();
  registry.Add<SceneloadStartLoad>();
  registry.Add<Abload>();
  registry.Add<BinaryDataAwake>();
  RegisterDemoComponents(registry);
  RegisterTriggerComponents(registry);
  RegisterNodeComponents(registry);
}

void InstallComponentRegistry(const std::function<void(engine::ComponentRegistry&)>& extra) {
  auto registry = std::make_shared<engine::ComponentRegistry>();
  engine::RegisterAssetComponents(*registry);
  engine::RegisterRenderComponents(*registry);
  engine::RegisterTextComponents(*registry);
  engine::RegisterUiComponents(*registry);
  engine::RegisterInputComponents(*registry);
  RegisterGameComponents(*registry);
  // Calling an empty std::function would throw, so the default argument has to skip this step.
  if (extra) {
    extra(*registry);
  }
  engine::ComponentRegistry::Install(registry);
}
