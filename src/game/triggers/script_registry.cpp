/*
 * Keeps two maps under the same script names, one of factories and one of optional field walks.
 * Registration fills both; attachment then creates scripts through Current, and saved runs reach a
 * script's fields through VisitFields.
 */
#include "game/triggers/script_registry.h"

#include <stdexcept>

#include "engine/core/installation.h"

namespace torchfall {

void ScriptRegistry::Add(std::string_view name, Factory factory, FieldWalk fields) {
  // Checked first because emplace on a taken key would silently keep the earlier factory.
  if (factories_.find(name) != factories_.end()) {
    throw std::logic_error("behaviour script \"" + std::string(name) + "\" is registered twice");
  }
  factories_.emplace(std::string(name), std::move(factory));
  if (fields != nullptr) {
    field_walks_.emplace(std::string(name), fields);
  }
}

bool ScriptRegistry::VisitFields(InterScrBase& script, ScriptFieldVisitor& visitor) const {
  // Looked up by the script's own ScriptName, which must therefore equal the name it was
  // registered under.
  auto it = field_walks_.find(script.ScriptName());
  if (it == field_walks_.end()) {
    return false;
  }
  it->second(script, visitor);
  return true;
}

std::shared_ptr<InterScrBase> ScriptRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool ScriptRegistry::Contains(std::string_view name) const {
  return factories_.find(name) != factories_.end();
}

std::vector<std::string> ScriptRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(factories_.size());
  // The map is ordered by key, so the names come out sorted, not in registration order.
  for (const auto& [name, factory] : factories_) {
    (void)factory;
    names.push_back(name);
  }
  return names;
}

const ScriptRegistry& ScriptRegistry::Game() {
  // Built once from code and never changed: it holds factories, nothing of any world.
  static const ScriptRegistry registry = [] {
    ScriptRegistry made;
    RegisterGameScripts(made);
    return made;
  }();
  return registry;
}

const ScriptRegistry& ScriptRegistry::Current() {
  // Asked on each call, so an installed registry takes effect at the next attach.
  if (const ScriptRegistry* installed = engine::Installation<const ScriptRegistry>::Current()) {
    return *installed;
  }
  return Game();
}

}  // namespace torchfall
