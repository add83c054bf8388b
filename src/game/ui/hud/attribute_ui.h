#pragma once
// One attribute cell of the lower bar: an icon ("Image") and a text ("Text").

#include <optional>
#include <string>

#include "engine/picture/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"
#include "game/ui/base_panel.h"

namespace torchfall {

class AttributeUi : public BasePanel {
  ENGINE_COMPONENT(AttributeUi)

 public:
  AttributeUi() = default;

  engine::Ref<engine::UiImage> AttributeIcon;
  engine::Ref<engine::RichTextLabel> AttributeText;

  void OnStart() override;
  // No icon leaves the icon shown; no text leaves the text.
  using BasePanel::OnRefresh;
  void OnRefresh(const engine::SpritePtr& icon, const std::optional<std::string>& text);
};

}  // namespace torchfall
