// Attaching a table row's scripts to a node and taking them off again, the placeholder filler
// and the parameter split, the script registry, and a destroyed node taking its handlers along.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/installation.h"
#include "game/triggers/m_interface_add_ex.h"
#include "game/triggers/script_params.h"
#include "game/triggers/script_registry.h"
#include "game/triggers/scripts/inter_battle_click.h"
#include "game/triggers/trigger_fixture.h"

using namespace torchfall;

namespace {

// What the test scripts did, for the case to read.
struct Effects {
  // A running sum: each attach adds 3 and each detach takes 3 off. It falls below zero when a row
  // is detached more often than it was attached.
  int equipped = 0;
  // Counts the runs of TestRoundLine's handler whatever sets it off, so a tap counts as much as a
  // round.
  int rounds = 0;
};
// The game makes the scripts by name, so they can only report to a place they reach unaided.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): scripts made by name report here
Effects g_effects;

// An equip bonus: +3 on attach, -3 on detach.
class TestEquip : public InterScrBase {
 public:
  // The name the rows in these tests use to ask for the script.
  static constexpr std::string_view kScriptName = "TestEquip";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override {
    InterScrBase::InterAwake(LoadData, Obj);
    // The attach effect is the script's first handler, the one the activation count looks at. The
    // removal goes in through AddRemoveAct and is not counted as a set-off.
    AddAct(&TestEquip::InterStart);
    AddRemoveAct(&TestEquip::InterEnd);
  }
  void InterStart(InterData* /*data*/) { g_effects.equipped += 3; }
  void InterEnd(InterData* /*data*/) { g_effects.equipped -= 3; }
};

// A round handler with a line of its own on the information panel.
class TestRoundLine : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "TestRoundLine";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override {
    InterScrBase::InterAwake(LoadData, Obj);
    AddAct(&TestRoundLine::InterStart);
  }
  void InterStart(InterData* /*data*/) { ++g_effects.rounds; }
  // Builds a new action on each call. The script must already be owned by a shared_ptr, or
  // shared_from_this throws; the cast is needed because that call yields a pointer to the base
  // type.
  EntryAction GetAddInsEntryAct() override {
    return {std::static_pointer_cast<TestRoundLine>(shared_from_this()), &TestRoundLine::OnInsEntry};
  }
  // Empty because the getter stores nothing that could be replaced.
  void SetAddInsEntryAct(EntryAction /*value*/) override {}
  // The order number 101 is how a test recognises this script's line in the node's list.
  void OnInsEntry(std::vector<OnInsClassEntry>& lines) { lines.emplace_back(101, nullptr); }
};

class ScriptAttachmentTest : public TriggerFixture {
 protected:
  // The effects are global and outlive a test, so they are cleared here. The registry is filled
  // before it is installed, since it is installed as const. The test scripts need names the game
  // does not use, because a duplicate name throws.
  void SetUp() override {
    TriggerFixture::SetUp();
    g_effects = {};
    auto registry = std::make_shared<ScriptRegistry>();
    RegisterGameScripts(*registry);
    registry->Add<TestEquip>();
    registry->Add<TestRoundLine>();
    installed_ = std::make_unique<engine::Installation<const ScriptRegistry>>(registry);
  }
  // Ends the installation while the rest of the fixture still stands.
  void TearDown() override { installed_.reset(); }

  // Gives 0 both for a kind with no list and for a list that has been emptied, so a test cannot
  // tell the two apart by it. The lookup uses find and adds no entry of its own.
  [[nodiscard]] std::size_t Registered(TriggerKind kind) const {
    const auto& lists = Mgr().Interfaces();
    auto it = lists.find(kind);
    return it == lists.end() ? 0 : it->second.Count();
  }

  // Held by pointer so that it can begin in SetUp, once the registry is complete, and end in
  // TearDown.
  std::unique_ptr<engine::Installation<const ScriptRegistry>> installed_;
};

using Row = std::vector<std::string>;

// The script and value lists are filled in both cases, so it is the type row alone that makes the
// calls return false. Attaching and detaching must agree on this.
TEST_F(ScriptAttachmentTest, ARowWithoutScriptsAttachesNothing) {
  struct Case {
    std::string name;
    Row type;
  };
  const std::vector<Case> cases = {{"the NULL row", {"NULL"}}, {"no first element", {}}};
  for (const Case& c : cases) {
    NodeAi* node = MakeNode();
    EXPECT_FALSE(m_InterfaceAddEx::Addinterface(node, c.type, {"InterRoundNext"}, {""}, true, true))
        << c.name;
    EXPECT_TRUE(node->AddActionDics.empty()) << c.name;
    EXPECT_EQ(Registered("OnRoundNext"), 0U) << c.name;
    EXPECT_FALSE(m_InterfaceAddEx::Removeinterface(node, c.type, {"InterRoundNext"}, {""}, true, true))
        << c.name;
  }
}

// With the first flag alone the handler is written into the node's own record, and the battle's
// manager never hears of it. Raising the trigger therefore leaves the round count at 0.
TEST_F(ScriptAttachmentTest, IsBaseWithoutIsAddInterRecordsButRegistersNothing) {
  NodeAi* node = MakeNode();
  ASSERT_TRUE(m_InterfaceAddEx::Addinterface(node, {"OnRoundNext"}, {"InterRoundNext"}, {""}, true, false));
  EXPECT_EQ(Registered("OnRoundNext"), 0U);
  ASSERT_EQ(node->AddActionDics[MyInterfaceState::OnRoundNext].size(), 1U);
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  EXPECT_EQ(Battle().rounds, 0);
}

// Runs one row for each mix of kind and flags and looks at every place a handler could end up: the
// tap hook, the manager's list, the immediate equip effect and the node's record. A kind may be
// given by name or by number, and " 7 " with its spaces means OnRoundNext.
TEST_F(ScriptAttachmentTest, KindsGoWhereTheFlagsSay) {
  struct Case {
    std::string name;
    std::string kind;
    std::string script;
    // Attaches on the node's side, such as the tap hook.
    bool isBase;
    // Attaches on the battle's side: it registers round handlers with the manager and runs an
    // equip at once.
    bool isAddInter;
    int taps;        // handlers on the tap hook
    int registered;  // under OnRoundNext
    int equipped;    // the equip effect that ran
    std::size_t recorded;
  };
  const std::vector<Case> cases = {
      {"a tap script on the node's side", "OnClick", "InterBattleClick", true, false, 1, 0, 0, 1},
      {"a tap script on the battle side only", "0", "InterBattleClick", false, true, 0, 0, 0, 1},
      {"a round script, both sides", "OnRoundNext", "TestRoundLine", true, true, 0, 1, 0, 1},
      {"a round script by number", " 7 ", "TestRoundLine", false, true, 0, 1, 0, 1},
      {"an equip runs at once and is not recorded", "OnEquip", "TestEquip", false, true, 0, 0, 3, 0},
      {"an equip on the node's side only does nothing", "OnEquip", "TestEquip", true, false, 0, 0, 0, 0},
      {"a kill row attaches nothing", "OnKill", "TestRoundLine", true, true, 0, 0, 0, 0},
      {"a kind above 10 attaches nothing", "11", "TestRoundLine", true, true, 0, 0, 0, 0},
  };
  // Every case gets a world, a battle and a manager of its own, so the counts start from zero and
  // the expected numbers are absolute.
  for (const Case& c : cases) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("BattleMgr");
    auto* battle = root->AddComponent<FakeBattle>();
    battle->mgr = engine::GameObject::Create("InterfaceMgr", root)->AddComponent<InterfaceMgr>();
    // One object is passed for both arguments because the fake battle fills both roles.
    SetCurrentBattleHost(battle, battle);
    g_effects = {};
    NodeAi* node = engine::GameObject::Create("Node")->AddComponent<NodeAi>();
    // True is expected even for the kill row and for kind 11, which attach nothing. The result
    // says that the row named scripts, not that a handler was attached.
    ASSERT_TRUE(m_InterfaceAddEx::Addinterface(node, {c.kind}, {c.script}, {""}, c.isBase, c.isAddInter))
        << c.name;
    EXPECT_EQ(static_cast<int>(node->GetClickActions().Count()), c.taps) << c.name;
    const auto& lists = battle->mgr->Interfaces();
    const auto round = lists.find("OnRoundNext");
    EXPECT_EQ(round == lists.end() ? 0 : static_cast<int>(round->second.Count()), c.registered) << c.name;
    EXPECT_EQ(g_effects.equipped, c.equipped) << c.name;
    // Summed over all kinds, since a case states how many handlers are recorded but not under
    // which kind.
    std::size_t recorded = 0;
    for (const auto& [kind, handlers] : node->AddActionDics) {
      recorded += handlers.size();
    }
    EXPECT_EQ(recorded, c.recorded) << c.name;
  }
}

// Both flags are off, so no handler is attached, yet the node still receives the long-press time.
// The time is set in the queue data before the row is attached, because the attachment is what
// passes it on.
TEST_F(ScriptAttachmentTest, TheQueueLongClickTimeGoesToANodeWithALongPressRow) {
  Battle().queueData.LongClickTime = 0.75f;
  NodeAi* node = MakeNode();
  m_InterfaceAddEx::Addinterface(node, {"OnLongClick"}, {"InterRoundNext"}, {""}, false, false);
  EXPECT_FLOAT_EQ(node->GetLongClickTime(), 0.75f);
  EXPECT_TRUE(node->GetLongClickActions().Empty()) << "IsBase was not set";
}

TEST_F(ScriptAttachmentTest, AnUnknownScriptIsLoggedAndTheRestOfTheRowAttached) {
  struct Case {
    std::string name;
    std::string script;
  };
  // A catalogue name whose script the registry lacks answers as an unknown name does: a
  // registry of the tap script alone.
  auto only_click = std::make_shared<ScriptRegistry>();
  // This registry stands in for the fixture's until the end of the test. InterAddData is thus a
  // valid catalogue name that cannot be made here.
  only_click->Add<InterBattleClick>();
  const engine::Installation<const ScriptRegistry> installed(only_click);
  const std::vector<Case> cases = {{"a name in no catalogue", "InterNoSuchScript"},
                                   {"a catalogue script the registry lacks", "InterAddData"}};
  for (const Case& c : cases) {
    // The log is cleared for each case so that a message must come from the row attached below.
    log_.Clear();
    NodeAi* node = MakeNode();
    ASSERT_TRUE(m_InterfaceAddEx::Addinterface(node, {"OnClick", "OnClick"}, {c.script, "InterBattleClick"},
                                               {"", ""}, true, true))
        << c.name;
    EXPECT_TRUE(Logged("脚本变量名不存在" + c.script)) << c.name;
    // The unknown script comes first in the row, so a count of 1 proves that the loop went on to
    // the second.
    EXPECT_EQ(node->GetClickActions().Count(), 1U) << c.name;
  }
}

TEST_F(ScriptAttachmentTest, EquipThenUnequipTriesEveryRecordedHandler) {
  // A weapon as it drops (node side only), then equipped twice over with unequips between.
  NodeAi* weapon = MakeNode("Weapon");
  const Row type = {"OnRoundNext", "OnEquip"};
  const Row action = {"TestRoundLine", "TestEquip"};
  const Row value = {"", ""};
  m_InterfaceAddEx::Addinterface(weapon, type, action, value, true, false);
  // The node's record now holds two round handlers: the first one, never registered, and this one,
  // which is. The equip ran once, for +3.
  m_InterfaceAddEx::Addinterface(weapon, type, action, value, false, true);
  EXPECT_EQ(g_effects.equipped, 3);
  EXPECT_EQ(Registered("OnRoundNext"), 1U);

  log_.Clear();
  // Three handlers are tried: the two recorded ones and that of the script made for this removal.
  // Only the one registered by the equip is found, which gives one success and two failures.
  m_InterfaceAddEx::Removeinterface(weapon, type, action, value, true, true);
  EXPECT_EQ(g_effects.equipped, 0) << "the removal ran on a fresh script of the same parameters";
  EXPECT_EQ(Registered("OnRoundNext"), 0U);
  EXPECT_EQ(CountLines("移除成功"), 1) << "the equip's handler";
  // The drop's (never registered) and the fresh script's.
  EXPECT_EQ(CountLines(" 移除失败，内部不存在这个事件"), 2);

  log_.Clear();
  // The handler made for the first removal was not recorded, or there would be four failures here.
  // The two recorded ones and one new one make three. The equip effect goes from 0 to -3.
  m_InterfaceAddEx::Removeinterface(weapon, type, action, value, true, true);
  EXPECT_EQ(CountLines("移除成功"), 0);
  EXPECT_EQ(CountLines(" 移除失败，内部不存在这个事件"), 3) << "the record is kept and tried again";
  EXPECT_EQ(g_effects.equipped, -3) << "a second detach undoes the equip again, as the row says";
}

// The autoplayer's count of scripts set off: each run of a script's first handler, by name,
// whatever runs it; the other handlers and the removal of an equip are not set-offs.
TEST_F(ScriptAttachmentTest, EverySetOffIsCountedByScriptName) {
  {
    // This equip runs before the counting is installed, so it must be absent from the final count:
    // TestEquip ends at 2 and not at 3.
    NodeAi* quiet = MakeNode("Quiet");
    m_InterfaceAddEx::Addinterface(quiet, {"OnEquip"}, {"TestEquip"}, {""}, false, true);
    EXPECT_EQ(g_effects.equipped, 3) << "with nothing installed the script runs as ever";
  }
  // The test keeps its own hold on the counts so that it can read them at the end.
  auto activations = std::make_shared<ScriptActivations>();
  const engine::Installation<ScriptActivations> counting(activations);
  NodeAi* weapon = MakeNode("Weapon");
  const Row type = {"OnRoundNext", "OnEquip", "OnClick", "OnDrag"};
  const Row action = {"TestRoundLine", "TestEquip", "TestRoundLine", "TestEquip"};
  const Row value = {"", "", "", ""};
  // Attaching with the battle side on runs the equip at once, which is the first of TestEquip's
  // two set-offs.
  m_InterfaceAddEx::Addinterface(weapon, type, action, value, true, true);
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  weapon->GetClickActions().Invoke(nullptr);
  weapon->GetDragStartActions().Invoke(nullptr);
  weapon->GetDragActions().Invoke(nullptr);  // a drag's second slot: no handler of TestEquip's
  // The removal runs the equip's detach handler, which must leave the counts as they are.
  m_InterfaceAddEx::Removeinterface(weapon, type, action, value, true, true);
  EXPECT_EQ(Registered("OnRoundNext"), 0U) << "a counting handler is taken off as before";
  // The node's row refers to its scripts weakly, so the lock also shows that the script is still
  // alive after the removal.
  const std::shared_ptr<InterScrBase> round = weapon->AttachedRows.at(0).Scripts.at(0).lock();
  ASSERT_TRUE(round);
  // Removal finds a handler by equality. If the counting handler differed from the plain one, it
  // would stay registered after the row was detached.
  EXPECT_TRUE(round->HeldAct(0) == round->m_ListAct.at(0)) << "the counting handler equals the plain one";
  EXPECT_EQ(activations->counts,
            (std::map<std::string, std::int64_t, std::less<>>{{"TestEquip", 2}, {"TestRoundLine", 3}}))
      << "two rounds and a tap of TestRoundLine; the equip and a drag's start of TestEquip";
}

// Both rows are attached on the node's side alone and then detached with both flags on. Detaching
// makes new scripts, and a handler matches only when it belongs to the same script object, so the
// tap handler stays.
TEST_F(ScriptAttachmentTest, DetachingLeavesTheNodesOwnHandlersAndLines) {
  NodeAi* weapon = MakeNode("Weapon");
  m_InterfaceAddEx::Addinterface(weapon, {"OnClick"}, {"InterBattleClick"}, {""}, true, false);
  m_InterfaceAddEx::Addinterface(weapon, {"OnRoundNext"}, {"TestRoundLine"}, {""}, true, false);
  m_InterfaceAddEx::Removeinterface(weapon, {"OnClick"}, {"InterBattleClick"}, {""}, true, true);
  m_InterfaceAddEx::Removeinterface(weapon, {"OnRoundNext"}, {"TestRoundLine"}, {""}, true, true);
  EXPECT_EQ(weapon->GetClickActions().Count(), 1U) << "a fresh script's handler matches nothing attached";
  // Rebuilds the node's list of lines. The one with order 101 shows that the round script's line
  // outlives the detachment as well.
  weapon->OnInsEntry();
  ASSERT_EQ(weapon->GetRetEntryList().size(), 1U);
  EXPECT_EQ(weapon->GetRetEntryList()[0].OrderID, 101);
}

// Two nodes share one trigger, so each removal can be seen to take its own handler and leave the
// other's.
TEST_F(ScriptAttachmentTest, DestroyingANodeDetachesItsBattleWideHandlers) {
  NodeAi* gem = MakeNode("Gem");
  NodeAi* other = MakeNode("Other");
  m_InterfaceAddEx::Addinterface(gem, {"OnRoundNext"}, {"TestRoundLine"}, {""}, true, true);
  m_InterfaceAddEx::Addinterface(other, {"OnRoundNext"}, {"TestRoundLine"}, {""}, true, true);
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  EXPECT_EQ(g_effects.rounds, 2);

  log_.Clear();
  gem->DestorySelf();
  EXPECT_EQ(Registered("OnRoundNext"), 1U) << "taken off at once, not 0.5 s later";
  EXPECT_FALSE(Logged(" 移除失败，内部不存在这个事件")) << "a node that goes says nothing";
  // Cleared so that the next raise counts the surviving node alone.
  g_effects = {};
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  EXPECT_EQ(g_effects.rounds, 1);

  // The second node goes without DestorySelf, so the clean-up cannot depend on that call.
  engine::DestroyImmediate(other->gameObject());
  EXPECT_EQ(Registered("OnRoundNext"), 0U) << "destroyed by other means, the same";
}

// Splits each template into its placeholder names, replaces some of them and puts the list back. A
// fill belongs to a match by position and not by name, so the list must keep its order.
TEST_F(ScriptAttachmentTest, PlaceholdersAreNamedAndFilledInOrder) {
  struct Case {
    std::string name;
    std::string templ;
    std::vector<std::string> names;
    // The script's fill: "0" -> "5", "2" -> "7", others kept as their bare name.
    std::string filled;
  };
  // A match runs from an open brace to the first closing one. In "{a{b}c" the name is therefore
  // "a{b", inner brace included, while "x{0" never closes and is left as it stands. An empty pair
  // is a match with an empty name and vanishes when filled.
  const std::vector<Case> cases = {
      {"two filled, one bare", "攻击{0}防御{2}以及{x}", {"0", "2", "x"}, "攻击5防御7以及x"},
      {"no braces", "没有占位", {}, "没有占位"},
      {"an empty pair", "a{}b", {""}, "ab"},
      {"an open brace inside a match", "{a{b}c", {"a{b"}, "a{bc"},
      {"an unclosed brace", "x{0", {}, "x{0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = m_InterfaceAddEx::ExtractStrings(c.templ);
    EXPECT_EQ(names, c.names) << c.name;
    // Changes the names in place, which keeps their number and order. A name not replaced here is
    // filled in as itself, and so {x} becomes x.
    for (std::string& name : names) {
      if (name == "0") {
        name = "5";
      } else if (name == "2") {
        name = "7";
      }
    }
    EXPECT_EQ(m_InterfaceAddEx::ExSettractStrings(c.templ, names), c.filled) << c.name;
  }
  // One fill for two matches: {0} takes "a", and {1} is left with its braces.
  EXPECT_EQ(m_InterfaceAddEx::ExSettractStrings("{0}{1}", {"a"}), "a{1}") << "a match past the list stays";
}

// Only the ASCII comma splits. The first case has four numbers and a template with full-width
// commas, which makes 5 pieces; an ASCII comma inside the template makes it 6 and cuts the text.
TEST_F(ScriptAttachmentTest, ParametersSplitAtEveryCommaOnly) {
  struct Case {
    std::string name;
    std::string value;
    std::size_t pieces;
    std::string last;
  };
  const std::vector<Case> cases = {
      {"a template with full-width commas stays whole", "1,2,0.5,3,造成{0}点伤害，持续{1}回合，可叠加", 5,
       "造成{0}点伤害，持续{1}回合，可叠加"},
      {"a template with a comma is cut", "1,2,0.5,3,造成{0}点伤害,持续", 6, "持续"},
      {"an empty string is one empty piece", "", 1, ""},
      {"spaces are kept in a text", " a , b ", 2, " b "},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> pieces = SplitParameters(c.value);
    // The count is asserted first, because back() on an empty list is undefined.
    ASSERT_EQ(pieces.size(), c.pieces) << c.name;
    EXPECT_EQ(pieces.back(), c.last) << c.name;
  }
  // The split keeps the spaces, so reading a number or a flag has to ignore them. TRUE also shows
  // that the case of a flag does not matter.
  const std::vector<std::string> pieces = SplitParameters(" 12 ,-3, 0.25 ,TRUE,false,x");
  EXPECT_EQ(ParamInt(pieces, 0), 12);
  EXPECT_EQ(ParamInt(pieces, 1), -3);
  EXPECT_FLOAT_EQ(ParamFloat(pieces, 2), 0.25f);
  EXPECT_TRUE(ParamFlag(pieces, 3));
  // The default is true here, so a false result proves that the text was read and the default not
  // used.
  EXPECT_FALSE(ParamFlag(pieces, 4, true));
  EXPECT_EQ(ParamInt(pieces, 5, 9), 9) << "not a number: the default";
  EXPECT_EQ(ParamInt(pieces, 40, 4), 4) << "missing: the default";
}

TEST_F(ScriptAttachmentTest, TheRegistryRefusesADuplicateAndKnowsTheCatalogue) {
  ScriptRegistry registry;
  registry.Add<TestEquip>();
  // Caught by hand and not with EXPECT_THROW, because the message has to name the script that was
  // refused.
  try {
    registry.Add<TestEquip>();
    FAIL() << "a second TestEquip was accepted";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("TestEquip"), std::string::npos) << error.what();
  }
  // Works on a copy, which leaves the game's own registry unchanged. The copy already holds the
  // game's scripts, so registering them again must throw.
  EXPECT_THROW(RegisterGameScripts(*std::make_unique<ScriptRegistry>(ScriptRegistry::Game())),
               std::logic_error);
  for (std::string_view name : kScriptCatalogue) {
    EXPECT_TRUE(IsCatalogueScript(name)) << name;
  }
  EXPECT_FALSE(IsCatalogueScript("interbattleclick")) << "names are case-sensitive";
  for (const std::string& name : ScriptRegistry::Game().Names()) {
    EXPECT_TRUE(IsCatalogueScript(name)) << name << " is built but not in the catalogue";
  }
  EXPECT_TRUE(ScriptRegistry::Game().Contains("InterBattleClick"));
  EXPECT_TRUE(ScriptRegistry::Game().Contains("InterRoundNext"));
}

// Both scripts are attached on both sides, then each is set off in its own way: the tap through
// the node and the round through the manager.
TEST_F(ScriptAttachmentTest, TheBattleClickAndRoundScriptsCallTheBattle) {
  NodeAi* node = MakeNode();
  m_InterfaceAddEx::Addinterface(node, {"OnClick", "OnRoundNext"}, {"InterBattleClick", "InterRoundNext"},
                                 {"", ""}, true, true);
  // The tap handler is attached, but on a node that cannot fight it must not start a battle.
  node->ClickAction();
  EXPECT_EQ(Battle().battles, 0) << "a plain node is no party of a fight";
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  EXPECT_EQ(Battle().rounds, 1);
}

}  // namespace
