#include "game/ui/quor_static_action.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/text/text_mesh.h"

namespace torchfall {

engine::TextMesh* QuorStaticAction::InsWorldText(engine::Vector3 Pos, float size,
                                                 const std::optional<std::string>& Textstring) {
  engine::GameObject* object = engine::GameObject::Create("InsUI");
  auto* text = object->AddComponent<engine::TextMesh>();
  object->transform()->SetLocalPosition(Pos);
  object->transform()->SetLocalScale({size, size, size});
  if (Textstring) {
    text->SetText(*Textstring);
  }
  text->SetAnchor({engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle});
  text->SetCharacterSize(0.03f);
  text->SetFontSize(100);
  return text;
}

std::string QuorStaticAction::floatTimeString(float Time) {
  // Formatting, not a cast: a huge or broken time gives a long or odd text, never a wrapped int.
  const auto field = [](float value) { return fmt::format("{:.0f}", value); };
  if (Time < 60) {
    return field(Time);
  }
  if (Time < 3600) {
    return field(std::floor(Time / 60)) + ":" + field(std::fmod(Time, 60.0f));
  }
  if (Time < 86400) {
    return field(std::floor(Time / 3600)) + ":" + field(std::floor(std::fmod(Time, 3600.0f) / 60)) + ":" +
           field(std::fmod(Time, 60.0f));
  }
  // Past a day the minutes keep their fraction, so that field is rounded rather than floored.
  return field(std::floor(Time / 86400)) + ":" + field(std::floor(std::fmod(Time, 86400.0f) / 3600)) + ":" +
         field(std::fmod(Time, 3600.0f) / 60) + ":" + field(std::fmod(Time, 60.0f));
}

}  // namespace torchfall
