/*
 * Finds the cell's icon and text in OnStart, then lets OnRefresh write either one without the
 * other. A missing child or component leaves its reference null, and OnRefresh passes over it.
 */
#include "game/ui/hud/attribute_ui.h"

#include "engine/scene/game_object.h"

namespace torchfall {

void AttributeUi::OnStart() {
  BasePanel::OnStart();
  engine::GameObject* icon = gameObject()->FindChild("Image");
  AttributeIcon = icon != nullptr ? icon->GetComponent<engine::UiImage>() : nullptr;
  engine::GameObject* text = gameObject()->FindChild("Text");
  AttributeText = text != nullptr ? text->GetComponent<engine::RichTextLabel>() : nullptr;
}

// NOLINTNEXTLINE(readability-make-member-function-const): writes into the cell's own controls
void AttributeUi::OnRefresh(const engine::SpritePtr& icon, const std::optional<std::string>& text) {
  if (icon && AttributeIcon) {
    AttributeIcon->sprite = icon;
  }
  // Tests whether a string was given, so an empty one is still written.
  if (text && AttributeText) {
    AttributeText->SetText(*text);
  }
}

}  // namespace torchfall
