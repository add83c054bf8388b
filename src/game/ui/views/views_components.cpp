#include "game/ui/views/views_components.h"

#include "game/ui/views/back_key.h"
#include "game/ui/views/popup_views.h"
#include "game/ui/views/start_view.h"

namespace torchfall {

void RegisterViewsComponents(engine::ComponentRegistry& registry) {
  // The parts are found by child name when a view starts; nothing is read from the resource.
  registry.Add<StartView>();
  registry.Add<SettingView>();
  registry.Add<TIpsView>();
  registry.Add<PauseViewUI>();
  registry.Add<GameOverUI>();
  registry.Add<WeaponChangeUI>();
  registry.Add<QuitAskView>();
  registry.Add<NewRunAskView>();
  registry.Add<BackKeyViews>();
}

}  // namespace torchfall
