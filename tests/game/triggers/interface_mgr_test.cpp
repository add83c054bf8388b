// The battle-wide dispatcher: registration order, exact keys, and what a dispatch does when its
// handlers change the list it is walking or belong to a node that went.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/triggers/interface_expand.h"
#include "game/triggers/trigger_fixture.h"

using namespace torchfall;

namespace {

class InterfaceMgrTest : public TriggerFixture {};

// A handler recording its name in `ran` (each made once: copies compare equal).
InterAction Recorder(std::vector<std::string>& ran, const std::string& name) {
  return {[&ran, name](InterData* /*data*/) { ran.push_back(name); }};
}

// Two dispatches are described because a change made during the first one may show up only in the
// second.
struct SnapshotCase {
  std::string name;
  // Builds the list (handlers a, b, c may be used) and may hand back work for handler a to do
  // while the dispatch runs.
  std::function<void(InterfaceMgr&, std::vector<std::string>&, NodeAi*)> setup;
  std::vector<std::string> firstDispatch;
  std::vector<std::string> secondDispatch;
};

// Handlers added, removed or orphaned in mid-dispatch are the subject: additions wait for the next
// dispatch, while removals and dead owners count at once.
TEST_F(InterfaceMgrTest, ADispatchWalksASnapshotAndHonoursRemovalsAndDeadNodes) {
  const std::vector<SnapshotCase> cases = {
      {"handlers run in registration order",
       [](InterfaceMgr& mgr, std::vector<std::string>& ran, NodeAi*) {
         mgr.AddInterface<OnRoundNext>(Recorder(ran, "a"));
         mgr.AddInterface<OnRoundNext>(Recorder(ran, "b"));
       },
       {"a", "b"},
       {"a", "b"}},
      {"a handler added during a dispatch runs from the next one",
       [](InterfaceMgr& mgr, std::vector<std::string>& ran, NodeAi*) {
         InterAction late = Recorder(ran, "late");
         // Held by a shared pointer because the setup function returns before the dispatch runs,
         // and because copies of the handler must see the same flag. It keeps the late handler
         // from being added again by the second dispatch.
         auto added = std::make_shared<bool>(false);
         mgr.AddInterface<OnRoundNext>(InterAction([&mgr, &ran, late, added](InterData*) {
           ran.emplace_back("a");
           if (!*added) {
             *added = true;
             mgr.AddInterface<OnRoundNext>(late);
           }
         }));
       },
       {"a"},
       {"a", "late"}},
      {"a handler removed during a dispatch before its turn does not run",
       [](InterfaceMgr& mgr, std::vector<std::string>& ran, NodeAi*) {
         // Kept in a variable so that the copy captured below compares equal to the one
         // registered. The remover is registered first, or b would have had its turn already.
         InterAction b = Recorder(ran, "b");
         mgr.AddInterface<OnRoundNext>(InterAction([&mgr, &ran, b](InterData*) {
           ran.emplace_back("a");
           mgr.RemoveInterface<OnRoundNext>(b);
         }));
         mgr.AddInterface<OnRoundNext>(b);
       },
       {"a"},
       {"a"}},
      {"a handler whose node is due to be destroyed never runs",
       [](InterfaceMgr& mgr, std::vector<std::string>& ran, NodeAi* node) {
         mgr.AddInterface<OnRoundNext>(Recorder(ran, "a"));
         // The delay of 0.5 means the node still exists when its handler's turn comes; being due
         // for destruction is enough to skip it.
         mgr.AddInterface<OnRoundNext>(
             InterAction([node](InterData*) { engine::Destroy(node->gameObject(), 0.5f); }));
         // The second argument names the owning node. The handlers above are added without one, so
         // the node's fate does not affect them.
         mgr.AddInterface<OnRoundNext>(Recorder(ran, "node's"), node);
       },
       {"a"},
       {"a"}},
      {"a handler added twice runs twice",
       [](InterfaceMgr& mgr, std::vector<std::string>& ran, NodeAi*) {
         InterAction a = Recorder(ran, "a");
         mgr.AddInterface<OnRoundNext>(a);
         mgr.AddInterface<OnRoundNext>(a);
       },
       {"a", "a"},
       {"a", "a"}},
  };
  for (const SnapshotCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A world and a dispatcher for each case, apart from the fixture's own, so that no list or
    // doomed node carries over.
    engine::World world;
    auto* mgr = engine::GameObject::Create("InterfaceMgr")->AddComponent<InterfaceMgr>();
    NodeAi* node = engine::GameObject::Create("Node")->AddComponent<NodeAi>();
    std::vector<std::string> ran;
    c.setup(*mgr, ran, node);
    mgr->OnStartInterface<OnRoundNext>(nullptr);
    EXPECT_EQ(ran, c.firstDispatch) << c.name;
    // Without this the second expectation would also have to contain the names from the first
    // dispatch.
    ran.clear();
    mgr->OnStartInterface<OnRoundNext>(nullptr);
    EXPECT_EQ(ran, c.secondDispatch) << c.name;
  }
}

// A dispatch returns the list it ran, or null when the exact kind has none. Neither the base
// MyDropTime nor MyInterface reaches a handler registered under UseHpRestore.
TEST_F(InterfaceMgrTest, KeysAreExactAndAMissingListIsLogged) {
  std::vector<std::string> ran;
  Mgr().AddInterface<UseHpRestore>(Recorder(ran, "hp"));
  EXPECT_EQ(Mgr().OnStartInterface<MyDropTime>(nullptr), nullptr);
  EXPECT_EQ(Mgr().OnStartInterface<MyInterface>(nullptr), nullptr);
  EXPECT_TRUE(ran.empty()) << "UseHpRestore derives from MyDropTime, but keys are exact";
  EXPECT_TRUE(Logged("不存在这个类型的事件：MyDropTime"));
  EXPECT_NE(Mgr().OnStartInterface<UseHpRestore>(nullptr), nullptr);
  EXPECT_EQ(ran, std::vector<std::string>{"hp"});
}

// A list that has been emptied differs from one that was never made: it is still returned, not
// null, and dispatching it logs nothing.
TEST_F(InterfaceMgrTest, AnEmptiedListRunsNothingSilently) {
  std::vector<std::string> ran;
  InterAction a = Recorder(ran, "a");
  Mgr().AddInterface<OnRoundNext>(a);
  Mgr().AddInterface<OnRoundNext>(a);
  Mgr().RemoveInterface<OnRoundNext>(a);
  Mgr().OnStartInterface<OnRoundNext>(nullptr);
  EXPECT_EQ(ran.size(), 1U) << "one removal takes one copy";
  Mgr().RemoveInterface<OnRoundNext>(a);
  // Drops the lines logged by the removals, so that the final check speaks for the dispatch alone.
  log_.Clear();
  const InterfaceList* list = Mgr().OnStartInterface<OnRoundNext>(nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Empty());
  EXPECT_TRUE(log_.Lines().empty());
}

// Covers three outcomes with different messages: no list for the kind, a handler taken off, and a
// list that does not hold the handler.
TEST_F(InterfaceMgrTest, RemovalLogLines) {
  std::vector<std::string> ran;
  InterAction a = Recorder(ran, "a");
  Mgr().RemoveInterface<OnEnemyKill>(a);
  EXPECT_TRUE(Logged("不存在这个事件类型"));
  Mgr().AddInterface<OnEnemyKill>(a);
  Mgr().RemoveInterface<OnEnemyKill>(a);
  EXPECT_TRUE(Logged("移除事件OnEnemyKill"));
  EXPECT_TRUE(Logged("移除成功"));
  // The list outlives its last handler, so this second removal gets the "not in the list" message
  // and not the "no such kind" one from the start of the test.
  Mgr().RemoveInterface<OnEnemyKill>(a);
  EXPECT_TRUE(Logged(" 移除失败，内部不存在这个事件"));
}

// The handler is registered by type and raised once by type and once by name; two payloads in one
// vector show that both ways lead to the same list.
TEST_F(InterfaceMgrTest, DispatchByNameRunsTheSameListWithNoPayload) {
  std::vector<InterData*> payloads;
  Mgr().AddInterface<OnRoundNext>(InterAction([&payloads](InterData* data) { payloads.push_back(data); }));
  BattleData stats;
  Mgr().OnStartInterface<OnRoundNext>(&stats);
  EXPECT_NE(Mgr().OnStartInterfaceByName("OnRoundNext", nullptr), nullptr);
  ASSERT_EQ(payloads.size(), 2U);
  EXPECT_EQ(payloads[0], &stats);
  EXPECT_EQ(payloads[1], nullptr);

  // Null has two causes, told apart by the log: a name that is not known at all, and a known name
  // under which no list exists, as with OnEquip and NodeAi below.
  EXPECT_EQ(Mgr().OnStartInterfaceByName("NoSuchThing", nullptr), nullptr);
  EXPECT_TRUE(Logged("名字为空，未查找到此名字的接口"));
  EXPECT_EQ(Mgr().OnStartInterfaceByName("OnEquip", nullptr), nullptr);
  EXPECT_TRUE(Logged("不存在这个类型的事件：OnEquip"));
  EXPECT_EQ(Mgr().OnStartInterfaceByName("NodeAi", nullptr), nullptr) << "a class of the game owns no list";
  EXPECT_TRUE(Logged("不存在这个类型的事件：NodeAi"));
}

// Plain storage behind the battle interface, so a test can set the numbers directly and nothing
// but the formula changes them.
struct Party final : OnBattle {
  std::int32_t atk = 0, def = 0, hp = 0, hpMax = 0, mag = 0;
  bool dark = false;
  std::string name;
  [[nodiscard]] std::int32_t GetAtk() const override { return atk; }
  void SetAtk(std::int32_t v) override { atk = v; }
  [[nodiscard]] std::int32_t GetDef() const override { return def; }
  void SetDef(std::int32_t v) override { def = v; }
  [[nodiscard]] std::int32_t GetCurHP() const override { return hp; }
  void SetCurHP(std::int32_t v) override { hp = v; }
  [[nodiscard]] std::int32_t GetHpMax() const override { return hpMax; }
  void SetHpMax(std::int32_t v) override { hpMax = v; }
  [[nodiscard]] std::int32_t GetMagicAtk() const override { return mag; }
  void SetMagicAtk(std::int32_t v) override { mag = v; }
  [[nodiscard]] bool GetIsDarkState() const override { return dark; }
  void SetIsDarkState(bool v) override { dark = v; }
  [[nodiscard]] std::string GetName() const override { return name; }
  void SetName(std::string v) override { name = std::move(v); }
  void StartBattle(OnBattle* /*other*/) override {}
  // Hands the attack back unchanged, so a party adds no modifier of its own to the result.
  AtkAttributeData AtkCompute(AtkAttributeData AtkValue, engine::Vector3 /*pos*/, bool /*down*/) override {
    return AtkValue;
  }
};

// Each attack is below the defence it meets, 5 against 10 and 3 against 8, so both results rest at
// their lower limit: 0 for the first party and 1 for the second.
TEST_F(InterfaceMgrTest, TheExchangeOfTwoPartiesUsesTheOneFormula) {
  Party self;
  self.atk = 3;
  self.def = 10;
  self.name = "self";
  Party other;
  other.atk = 5;
  other.def = 8;
  other.name = "other";
  AtkAttributeData selfHp;
  AtkAttributeData otherHp;
  // The third argument receives what self takes and the fourth what other takes. Each result
  // carries the name of the attacker, not of the one hit.
  M_AttributeInterfaceExtension::BattleAtkCumpute(self, other, selfHp, otherHp);
  EXPECT_EQ(selfHp.Atk, 0);
  EXPECT_EQ(selfHp.AtkName, "other");
  EXPECT_EQ(otherHp.Atk, 1) << "what the other side takes is never below 1";
  EXPECT_EQ(otherHp.AtkName, "self");
  // The log shows 0 for both sides although the other side's result is 1, so the raised value does
  // not appear in this line.
  EXPECT_TRUE(Logged("0 | 0"));
}

}  // namespace
