#pragma once
// Behaviour scripts by class name: a name to a factory, built once. A second registration of a
// name is refused at once (std::logic_error naming it), so the game stops at start-up instead
// of running whichever came last. The catalogue (script_registry_catalogue.h) is every name a
// table row may use.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/triggers/inter_scr_base.h"
#include "game/triggers/script_registry_catalogue.h"

namespace torchfall {

class ScriptRegistry {
 public:
  using Factory = std::function<std::shared_ptr<InterScrBase>()>;

  // Registers a factory; throws std::logic_error when the name is taken.
  void Add(std::string_view name, Factory factory);
  template <class T>
  void Add() {
    Add(T::kScriptName, [] { return std::make_shared<T>(); });
  }

  // A new script of the class, or null when none is registered under the name.
  [[nodiscard]] std::shared_ptr<InterScrBase> Create(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> Names() const;

  // The registry of the game's own scripts.
  static const ScriptRegistry& Game();
  // The one attachment uses: an installed engine::Installation<const ScriptRegistry> (a test's,
  // with scripts of its own), else the game's.
  static const ScriptRegistry& Current();

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// Registers every script the game has into `registry`.
void RegisterGameScripts(ScriptRegistry& registry);
// The combat scripts (arrows, bombs, strikes, gems, potions, the dark state, defence cuts, fuel).
void RegisterCombatScripts(ScriptRegistry& registry);

}  // namespace torchfall
