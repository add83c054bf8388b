#pragma once
// The parts a node view finds by name: a picture (a sprite renderer in the world or an image
// on a canvas) and a text (world text or a canvas label), whichever the resource carries, so
// the same view serves a board node and a HUD slot. A part the resource lacks is empty, and
// writing to an empty part does nothing.

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/picture/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace engine {
class RichTextLabel;
class SpriteRenderer;
class TextMesh;
class Transform;
class UiImage;
}  // namespace engine

namespace torchfall {

class ViewPicture {
 public:
  ViewPicture() = default;
  // The picture on the child at `path` of `root` (the root itself for an empty path).
  static ViewPicture Find(const engine::GameObject* root, std::string_view path);

  [[nodiscard]] explicit operator bool() const { return Object() != nullptr; }
  [[nodiscard]] engine::GameObject* Object() const;
  [[nodiscard]] engine::Transform* GetTransform() const;
  [[nodiscard]] engine::SpriteRenderer* Renderer() const { return renderer_.Get(); }
  [[nodiscard]] engine::UiImage* Image() const { return image_.Get(); }

  [[nodiscard]] engine::SpritePtr GetSprite() const;
  void SetSprite(engine::SpritePtr sprite) const;
  [[nodiscard]] engine::Color GetColor() const;
  void SetColor(engine::Color color) const;
  // A material colour property ("_OutlineColor", "_EmissionColor"); the first write gives the
  // picture a material of its own, so one node's outline never recolours its neighbours.
  [[nodiscard]] engine::Color GetMaterialColor(std::string_view name) const;
  void SetMaterialColor(std::string_view name, engine::Color color) const;
  // Shows or hides the part's object.
  void SetShown(bool shown) const;
  [[nodiscard]] bool IsShown() const;

 private:
  engine::Ref<engine::SpriteRenderer> renderer_;
  engine::Ref<engine::UiImage> image_;
};

class ViewText {
 public:
  ViewText() = default;
  static ViewText Find(const engine::GameObject* root, std::string_view path);

  [[nodiscard]] explicit operator bool() const { return Object() != nullptr; }
  [[nodiscard]] engine::GameObject* Object() const;
  [[nodiscard]] engine::Transform* GetTransform() const;
  [[nodiscard]] engine::TextMesh* Mesh() const { return mesh_.Get(); }
  [[nodiscard]] engine::RichTextLabel* Label() const { return label_.Get(); }

  [[nodiscard]] std::string GetText() const;
  void SetText(std::string text) const;
  [[nodiscard]] engine::Color GetColor() const;
  void SetColor(engine::Color color) const;
  void SetShown(bool shown) const;
  [[nodiscard]] bool IsShown() const;

 private:
  engine::Ref<engine::TextMesh> mesh_;
  engine::Ref<engine::RichTextLabel> label_;
};

// The transform of the child at `path`, or null.
[[nodiscard]] engine::Transform* FindChildTransform(const engine::GameObject* root, std::string_view path);

// Component T on the child at `path` (the root itself for an empty path), or null.
template <class T>
[[nodiscard]] T* FindChildComponent(const engine::GameObject* root, std::string_view path) {
  if (root == nullptr) {
    return nullptr;
  }
  const engine::GameObject* at = path.empty() ? root : root->FindChild(path);
  return at != nullptr ? at->GetComponent<T>() : nullptr;
}

}  // namespace torchfall
