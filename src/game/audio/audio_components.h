#pragma once
// The sound components scenes and templates may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterAudioComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
