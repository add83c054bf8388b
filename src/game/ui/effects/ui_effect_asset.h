#pragma once
// Transition effects as data assets. The path "UI/Effect/PanelFade" is the file
// UI/Effect/PanelFade.json, { "type": "TransparencyEffect", "ShowTime": 0.3, ... }: the effect's
// type, then any of its fields by name (the others keep their defaults). A panel's "UIEffect"
// list names such paths, and every panel read from a resource gets effects of its own.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/effects/ui_effect_base.h"

namespace engine {
class AssetDatabase;
}

namespace torchfall {

// An effect file is a handful of numbers; a file this large is something else.
inline constexpr std::size_t kMaxUIEffectFileBytes = std::size_t{64} * 1024;

// The effect at `path` (without ".json"), or null with one error line naming the file and the
// place of the fault.
std::unique_ptr<UIEffectBase> LoadUIEffect(engine::AssetDatabase& database, std::string_view path);

// Reads an effect from JSON text; a fault throws engine::TemplateError naming `file` and the
// JSON path.
std::unique_ptr<UIEffectBase> ParseUIEffect(std::string_view json_text, const std::string& file);

}  // namespace torchfall
