/*
 * Gives node views one way to reach a picture or a text, whichever of two component kinds the
 * resource carries. Find settles the kind once, and the accessors then test the handles in the
 * same order that Find filled them. Reads from an empty part return a neutral value, so views need
 * no check of their own before each access. The setters are const because they change the
 * component behind the handle and not the part itself.
 */
#include "game/nodes/views/view_parts.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text_label.h"

namespace torchfall {

// Hands the path to FindChild unchanged; the shortcut from an empty path to the root exists only
// in FindChildComponent. A null root and a missing child both give null.
engine::Transform* FindChildTransform(const engine::GameObject* root, std::string_view path) {
  if (root == nullptr) {
    return nullptr;
  }
  const engine::GameObject* at = root->FindChild(path);
  return at != nullptr ? at->transform() : nullptr;
}

ViewPicture ViewPicture::Find(const engine::GameObject* root, std::string_view path) {
  ViewPicture part;
  part.renderer_ = FindChildComponent<engine::SpriteRenderer>(root, path);
  // The image is looked up only when there is no sprite renderer, so at most one handle is filled
  // and the renderer wins if the child has both.
  if (!part.renderer_) {
    part.image_ = FindChildComponent<engine::UiImage>(root, path);
  }
  return part;
}

// Both the bool test and GetTransform go through here, so a part counts as present exactly when
// this finds an object.
engine::GameObject* ViewPicture::Object() const {
  if (renderer_) {
    return renderer_->gameObject();
  }
  return image_ ? image_->gameObject() : nullptr;
}

engine::Transform* ViewPicture::GetTransform() const {
  engine::GameObject* object = Object();
  return object != nullptr ? object->transform() : nullptr;
}

engine::SpritePtr ViewPicture::GetSprite() const {
  if (renderer_) {
    return renderer_->GetSprite();
  }
  return image_ ? image_->sprite : nullptr;
}

void ViewPicture::SetSprite(engine::SpritePtr sprite) const {
  if (renderer_) {
    renderer_->SetSprite(std::move(sprite));
  } else if (image_) {
    image_->sprite = std::move(sprite);
  }
}

engine::Color ViewPicture::GetColor() const {
  if (renderer_) {
    return renderer_->GetColor();
  }
  // White stands for an empty part, while the material colour below falls back to Clear.
  return image_ ? image_->GetColor() : engine::Color::White();
}

void ViewPicture::SetColor(engine::Color color) const {
  if (renderer_) {
    renderer_->SetColor(color);
  } else if (image_) {
    image_->SetColor(color);
  }
}

engine::Color ViewPicture::GetMaterialColor(std::string_view name) const {
  if (renderer_) {
    return renderer_->GetMaterialColor(name);
  }
  return image_ ? image_->GetMaterialColor(name) : engine::Color::Clear();
}

void ViewPicture::SetMaterialColor(std::string_view name, engine::Color color) const {
  if (renderer_) {
    renderer_->SetMaterialColor(name, color);
  } else if (image_) {
    image_->SetMaterialColor(name, color);
  }
}

void ViewPicture::SetShown(bool shown) const {
  if (engine::GameObject* object = Object()) {
    object->SetActive(shown);
  }
}

bool ViewPicture::IsShown() const {
  const engine::GameObject* object = Object();
  return object != nullptr && object->activeSelf();
}

ViewText ViewText::Find(const engine::GameObject* root, std::string_view path) {
  ViewText part;
  part.mesh_ = FindChildComponent<engine::TextMesh>(root, path);
  // World text wins over a canvas label, in the same way as the renderer does for pictures.
  if (!part.mesh_) {
    part.label_ = FindChildComponent<engine::RichTextLabel>(root, path);
  }
  return part;
}

engine::GameObject* ViewText::Object() const {
  if (mesh_) {
    return mesh_->gameObject();
  }
  return label_ ? label_->gameObject() : nullptr;
}

engine::Transform* ViewText::GetTransform() const {
  engine::GameObject* object = Object();
  return object != nullptr ? object->transform() : nullptr;
}

std::string ViewText::GetText() const {
  if (mesh_) {
    return mesh_->GetText();
  }
  // An empty string can mean a blank text or an absent part; the bool test tells them apart.
  return label_ ? label_->GetText() : std::string{};
}

void ViewText::SetText(std::string text) const {
  if (mesh_) {
    mesh_->SetText(std::move(text));
  } else if (label_) {
    label_->SetText(std::move(text));
  }
}

engine::Color ViewText::GetColor() const {
  if (mesh_) {
    return mesh_->GetColor();
  }
  return label_ ? label_->GetColor() : engine::Color::White();
}

void ViewText::SetColor(engine::Color color) const {
  if (mesh_) {
    mesh_->SetColor(color);
  } else if (label_) {
    label_->SetColor(color);
  }
}

void ViewText::SetShown(bool shown) const {
  if (engine::GameObject* object = Object()) {
    object->SetActive(shown);
  }
}

bool ViewText::IsShown() const {
  const engine::GameObject* object = Object();
  // An empty part counts as hidden.
  return object != nullptr && object->activeSelf();
}

}  // namespace torchfall
