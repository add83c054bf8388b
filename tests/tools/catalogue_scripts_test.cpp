// The catalogue that torchfall-tables checks rows against, held to the scripts the game
// registers: a script whose handlers or removal differ from its entry would pass the check and
// then attach empty handlers (a drag that does nothing) or fail to undo an equip.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/nodes/node_ai.h"
#include "game/triggers/script_registry.h"

using namespace torchfall;

namespace {

// A parameter string every piece of which the script reads as its type.
std::string ValidParameters(const ScriptSignature& script) {
  std::string value;
  for (std::size_t i = 0; i < script.params.size(); ++i) {
    const char letter = script.params[i];
    value += i == 0 ? "" : ",";
    value += letter == 'i' ? "1" : letter == 'd' ? "0.5" : letter == 'f' ? "True" : "x";
  }
  return value;
}

}  // namespace

TEST(CatalogueScripts, EveryRegisteredScriptFillsTheSlotsItsEntryNames) {
  engine::World world;
  const ScriptRegistry& registry = ScriptRegistry::Game();
  for (const std::string& name : registry.Names()) {
    const ScriptSignature* entry = FindScriptSignature(name);
    ASSERT_NE(entry, nullptr) << name << " is registered but not in the catalogue";
    NodeAi* node = engine::GameObject::Create(name)->AddComponent<NodeAi>();
    const auto script = registry.Create(name);
    ASSERT_NE(script, nullptr) << name;
    script->InterAwake(ValidParameters(*entry), node);
    EXPECT_EQ(script->ScriptName(), name);
    EXPECT_EQ(script->m_ListAct.size(), entry->slots) << name;
    EXPECT_EQ(script->m_ListRemoveAct.size(), entry->removal ? 1U : 0U) << name;
  }
}
