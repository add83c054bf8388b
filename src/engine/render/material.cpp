/*
 * Keeps named colours and floats in maps and mirrors the built-in properties in plain members for
 * drawing. The setters write both copies, so a new way to change a built-in property must do the
 * same. Other names live in the maps alone.
 */
#include "engine/render/material.h"

namespace engine {

// Fills only the maps, so these values must match the member initialisers in the header. It also
// makes HasProperty true for the built-in names from the start.
Material::Material() {
  colors_.emplace(std::string(kColorProperty), Color::White());
  colors_.emplace(std::string(kEmissionColorProperty), Color::Clear());
  colors_.emplace(std::string(kOutlineColorProperty), Color::Clear());
  floats_.emplace(std::string(kOutlineWidthProperty), 0.0f);
}

void Material::SetColor(std::string_view name, Color color) {
  if (name == kColorProperty) {
    tint_ = color;
  } else if (name == kEmissionColorProperty) {
    emission_ = color;
  } else if (name == kOutlineColorProperty) {
    outline_ = color;
  }
  // The map's transparent comparator allows a search by string_view; a std::string is built only
  // on first insertion.
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), color);
  } else {
    it->second = color;
  }
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color::Clear() : it->second;
}

bool Material::HasProperty(std::string_view name) const {
  return colors_.find(name) != colors_.end() || floats_.find(name) != floats_.end();
}

void Material::SetFloat(std::string_view name, float value) {
  if (name == kOutlineWidthProperty) {
    outline_width_ = value;
  }
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    floats_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace engine
