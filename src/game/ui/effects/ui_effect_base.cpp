#include "game/ui/effects/ui_effect_base.h"

#include "engine/assets/component_registry.h"
#include "game/ui/base_panel.h"

namespace torchfall {

void UIEffectBase::RemapReferences(const engine::CloneMap& map) { basePanel.Remap(map); }

}  // namespace torchfall

std::unique_ptr<torchfall::UIEffectBase>
engine::PropertyReader<std::unique_ptr<torchfall::UIEffectBase>, void>::Read(const nlohmann::json& /*value*/,
                                                                             engine::TemplateContext& ctx) {
  ctx.Fail("transition effects cannot be written in a template yet; leave the list empty");
}
