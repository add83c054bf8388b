/*
 * Hands the three sound components to the engine's component registry, so that scenes and
 * templates can create them.
 */
#include "game/audio/audio_components.h"

#include "engine/assets/component_registry.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"

namespace torchfall {

void RegisterAudioComponents(engine::ComponentRegistry& registry) {
  registry.Add<AudioManager>();
  registry.Add<AudioBGMPlayer>();
  registry.Add<AudioPlay>();
}

}  // namespace torchfall
