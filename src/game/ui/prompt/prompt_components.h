#pragma once

// The component types of game/ui/prompt that templates and scenes may name.

namespace engine {
class ComponentRegistry;
}

namespace torchfall {

void RegisterPromptComponents(engine::ComponentRegistry& registry);

}  // namespace torchfall
