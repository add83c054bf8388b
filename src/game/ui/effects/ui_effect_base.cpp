/*
 * Retargets an effect's panel reference after its panel has been cloned.
 */
#include "game/ui/effects/ui_effect_base.h"

#include "game/ui/base_panel.h"

namespace torchfall {

void UIEffectBase::RemapReferences(const engine::CloneMap& map) { basePanel.Remap(map); }

}  // namespace torchfall
