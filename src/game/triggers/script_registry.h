#pragma once
// Behaviour scripts by class name: a name to a factory, built once. A second registration of a
// name is refused at once (std::logic_error naming it), so the game stops at start-up instead
// of running whichever came last. The catalogue (script_registry_catalogue.h) is every name a
// table row may use.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/triggers/inter_scr_base.h"
#include "game/triggers/script_registry_catalogue.h"

namespace torchfall {

// What a saved run reads and writes of a script: the fields its VisitFields lists, one call a
// field, by the field's type.
class ScriptFieldVisitor {
 public:
  ScriptFieldVisitor() = default;
  ScriptFieldVisitor(const ScriptFieldVisitor&) = delete;
  ScriptFieldVisitor& operator=(const ScriptFieldVisitor&) = delete;
  virtual ~ScriptFieldVisitor() = default;
  virtual void Visit(std::string_view key, std::int32_t& value) = 0;
  virtual void Visit(std::string_view key, float& value) = 0;
  virtual void Visit(std::string_view key, bool& value) = 0;
  virtual void Visit(std::string_view key, std::string& value) = 0;
  virtual void Visit(std::string_view key, std::vector<float>& value) = 0;
  virtual void Visit(std::string_view key, std::vector<std::string>& value) = 0;
};

namespace detail {
struct FieldProbe {
  template <class F>
  void operator()(const F& /*field*/) {}
};
}  // namespace detail

// Hands each listed field of the script to the visitor; a script without a list has none.
template <class T>
void VisitScriptFields(T& script, ScriptFieldVisitor& visitor) {
  if constexpr (requires(detail::FieldProbe & probe) { T::VisitFields(probe); }) {
    auto each = [&script, &visitor](const auto& field) {
      using Field = std::decay_t<decltype(field)>;
      static_assert(Field::kStored, "a script's saved field must be a data member");
      visitor.Visit(field.key, field.Storage(static_cast<typename Field::Owner&>(script)));
    };
    T::VisitFields(each);
  }
}

class ScriptRegistry {
 public:
  using Factory = std::function<std::shared_ptr<InterScrBase>()>;
  using FieldWalk = void (*)(InterScrBase& script, ScriptFieldVisitor& visitor);

  // Registers a factory; throws std::logic_error when the name is taken.
  void Add(std::string_view name, Factory factory, FieldWalk fields = nullptr);
  template <class T>
  void Add() {
    Add(
        T::kScriptName, [] { return std::make_shared<T>(); },
        [](InterScrBase& script, ScriptFieldVisitor& visitor) {
          VisitScriptFields(static_cast<T&>(script), visitor);
        });
  }

  // A new script of the class, or null when none is registered under the name.
  [[nodiscard]] std::shared_ptr<InterScrBase> Create(std::string_view name) const;
  [[nodiscard]] bool Contains(std::string_view name) const;
  // Walks the listed fields of a script made by this registry; false when its name has no
  // walk (registered with a factory alone), and then nothing is visited.
  bool VisitFields(InterScrBase& script, ScriptFieldVisitor& visitor) const;
  [[nodiscard]] std::vector<std::string> Names() const;

  // The registry of the game's own scripts.
  static const ScriptRegistry& Game();
  // The one attachment uses: an installed engine::Installation<const ScriptRegistry> (a test's,
  // with scripts of its own), else the game's.
  static const ScriptRegistry& Current();

 private:
  std::map<std::string, Factory, std::less<>> factories_;
  std::map<std::string, FieldWalk, std::less<>> field_walks_;
};

// Registers every script the game has into `registry`.
void RegisterGameScripts(ScriptRegistry& registry);
// The combat scripts (arrows, bombs, strikes, gems, potions, the dark state, defence cuts, fuel).
void RegisterCombatScripts(ScriptRegistry& registry);

}  // namespace torchfall
