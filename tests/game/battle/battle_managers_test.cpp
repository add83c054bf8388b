/*
 * Runs whole battles through their managers and checks level progress, spawning, queued
 * animations, fire power, the waiting boss, cell sizes and unknown ids. A test fills the tables,
 * calls Start, drives the managers directly and reads their state back. Time moves where a test
 * calls loop.Advance, so an animation can be looked at in the middle. Boss id 999 is in no table
 * and leaves the board empty at the start. The animation speed is reached through a static call
 * and not through the battle, so tests that change it set it back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rich_text_label.h"
#include "game/battle/battle_fixture.h"
#include "game/nodes/node_ai.h"
#include "game/settings/player_settings.h"
#include "game/ui/info/ret_entry_parent.h"
#include "game/ui/prompt/ui_prompt.h"

using namespace torchfall;

namespace {

// Counts lines, not occurrences: a line that holds the text twice adds one. The boss test needs
// the number, as a plain "contains" cannot tell a second failed try from the first.
std::size_t CountLines(const engine::LogCapture& log, const std::string& text) {
  std::size_t count = 0;
  for (const std::string& line : log.Texts()) {
    count += line.find(text) != std::string::npos ? 1 : 0;
  }
  return count;
}

using BattleManagers = BattleFixture;

TEST_F(BattleManagers, TheLevelTableWrapsOneLevelPowerHarder) {
  Enemy(100);
  for (std::int32_t id = 1; id <= 3; ++id) {
    Level(id, {}, {}, 100);
  }
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  struct Case {
    const char* name;
    int level_nexts;  // LevelNext calls in all, the battle's own first one included
    std::int32_t level_count;
    std::int32_t level_power;
  };
  // With three rows, call n opens row (n - 1) % 3 + 1 at power (n - 1) / 3. Call 4 gives row 1 at
  // power 1, and call 7 gives row 1 at power 2.
  const std::vector<Case> cases = {
      {"the first level", 1, 1, 0},
      {"the last row", 3, 3, 0},
      {"the fourth opens row 1 again", 4, 1, 1},
      {"the seventh opens row 1 a third time", 7, 1, 2},
  };
  // Start has already made the first call. The count carries over from case to case, so the cases
  // must stand in rising order of level_nexts.
  int done = 1;
  for (const Case& c : cases) {
    for (; done < c.level_nexts; ++done) {
      battle->levelMgr->LevelNext(battle->m_BattleData);
    }
    EXPECT_EQ(battle->m_BattleData.LevelCount, c.level_count) << c.name;
    EXPECT_EQ(battle->m_BattleData.LevelPowerValue, c.level_power) << c.name;
  }
}

// The text a label shows, its rich-text tags left out.
std::string Plain(const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); }

TEST_F(BattleManagers, TheGameOverCountsTheLevelsOfTheWholeRunAndTheBannerNumbersOnOverTheWrap) {
  Enemy(100);
  for (std::int32_t id = 1; id <= 3; ++id) {
    Level(id, {}, {}, 100);
  }
  // The resources of the two views read below, the prompt banner and the figures of the run; the
  // fixture does not write them itself.
  for (const char* path :
       {"RetEntryParent.json", "NodeText.json", "UIPrompt.json", "UI/UIPrompt/PromptText.json",
        "UI/UIPrompt/Prompt.json", "UI/UIPrompt/PromptImageText.json"}) {
    CopyAsset(path);
  }
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  struct Case {
    const char* name;
    int level_nexts;  // LevelNext calls in all, the battle's own first one included
    const char* completed;
    const char* banner;
  };
  // The banner numbers the level across the whole run: row 1 at power 2 is 2 * 3 + 1 = 7. The
  // completed count is one less, because the current level is not finished.
  const std::vector<Case> cases = {
      {"a run that ends in the first level has completed none", 1, "完成关卡数： 0", "第 1 关"},
      {"the last row", 3, "完成关卡数： 2", "第 3 关"},
      {"row 1 again is the fourth level, three done", 4, "完成关卡数： 3", "第 4 关"},
      {"and the seventh", 7, "完成关卡数： 6", "第 7 关"},
  };
  int done = 1;
  for (const Case& c : cases) {
    for (; done < c.level_nexts; ++done) {
      battle->levelMgr->LevelNext(battle->m_BattleData);
    }
    UIPrompt* prompts = UIPrompt::GetInstence();
    ASSERT_NE(prompts, nullptr) << c.name;
    // Banners of earlier levels may still be in the queue, so only the last text is compared.
    // Entries without a prompt or a text are passed over.
    std::vector<std::string> said;
    for (const auto& prompt : prompts->PromptQueue) {
      if (prompt && prompt->PromText) {
        said.push_back(prompt->PromText->GetText());
      }
    }
    ASSERT_FALSE(said.empty()) << c.name;
    EXPECT_EQ(said.back(), c.banner) << c.name;

    RetEntryParent* figures = battle->NewRectSeeView(nullptr);
    ASSERT_NE(figures, nullptr) << c.name;
    ASSERT_FALSE(figures->m_Childs.empty()) << c.name;
    const auto* first =
        figures->m_Childs.front()->gameObject()->GetComponentInChildren<engine::RichTextLabel>(true);
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(Plain(first->GetText()), c.completed) << c.name;
    // Each case builds its own view, so this one is removed before the next LevelNext.
    engine::DestroyImmediate(figures->gameObject());
  }
}

TEST_F(BattleManagers, ALevelSpawnsItsEnemiesInRandomOrderThenTheBoss) {
  Enemy(7);
  Enemy(9);
  Enemy(50);
  Level(1, {7, 9}, {2, 1}, 50);
  // Collects the index at which enemy 9 was spawned for each seed; more than one distinct index
  // shows that the order is shuffled.
  std::set<std::size_t> places_of_nine;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    engine::Random::SetSeed(seed);
    torchfall::BattleMgr* battle = Start();
    ASSERT_NE(battle, nullptr);
    const std::vector<std::int32_t> ids = SpawnedIds(*battle);
    ASSERT_EQ(ids.size(), 4u) << "seed " << seed;
    EXPECT_EQ(ids.back(), 50) << "the boss comes last, seed " << seed;
    // The boss is left out and the rest is compared as a multiset, so the counts must match while
    // the order may differ.
    std::multiset<std::int32_t> enemies_spawned(ids.begin(), ids.end() - 1);
    EXPECT_EQ(enemies_spawned, (std::multiset<std::int32_t>{7, 7, 9})) << "seed " << seed;
    places_of_nine.insert(static_cast<std::size_t>(std::find(ids.begin(), ids.end(), 9) - ids.begin()));
    // The list of enemies still to be spawned is used up once the level has been placed.
    EXPECT_TRUE(battle->levelMgr->m_LevelInsDatas.empty());
    // Start creates a new game manager each time, so the old one has to go before the next seed.
    engine::DestroyImmediate(game_mgr->gameObject());
  }
  // The seeds are fixed, so this does not hang on luck from one run to the next.
  EXPECT_GT(places_of_nine.size(), 1u) << "the enemy of count 1 always spawned at the same place";
}

TEST_F(BattleManagers, QueuedFallsPlayOneAfterAnother) {
  Enemy(7);
  Level(1, {}, {}, 999);  // a boss in no table: nothing enters the board
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  torchfall::EnemyManager& owner = *battle->EnemyMgr;
  std::vector<engine::GameObject*> stack;
  // Stacks four nodes in column 0, on rows 0 to 3, with stack[3] on top.
  for (std::int32_t row = 0; row < 4; ++row) {
    engine::GameObject* node = owner.InsEnemyNode(7, 0, false, true, true, true);
    ASSERT_NE(node, nullptr);
    owner.AddMap(node, 0, row);
    stack.push_back(node);
  }
  // Three times: the bottom node leaves and the board falls, queued.
  for (int i = 0; i < 3; ++i) {
    // The node removed is the bottom one each time: once stack[0] has left and the rest have
    // fallen, stack[1] is on row 0, and so on. After three rounds stack[3] has gone from row 3 to
    // row 0.
    owner.RemoveMap(stack[static_cast<std::size_t>(i)]);
    owner.MapDown(true);
  }
  EXPECT_EQ(owner.GetBoard().NodeAt(0, 0)->TableId, 7) << "the data does not wait for the animations";
  EXPECT_EQ(owner.GetBoard().FindNode(owner.KeyOf(stack[3]))->CurrentNodePos, (torchfall::IntTwo{0, 0}));
  EXPECT_TRUE(battle->TweenMgr->IsAnimating());
  // One fall is playing and the other two wait behind it.
  EXPECT_EQ(battle->TweenMgr->Waiting(), 2u);
  const float seconds = torchfall::NodeMoveSeconds(TweenQueueMgr::GetQueueData());
  const auto row_y = [&](std::int32_t row) { return battle->MapMgr->CellWorldPosition({0, row}).y; };
  struct Step {
    const char* name;
    float at;            // seconds since the falls were queued
    std::int32_t below;  // the top node is seen below this row and above the next one down
  };
  // Each sample is taken 0.05 s before a fall ends. In the first fall the top node goes from row 3
  // to row 2, so it must be seen between those two; had the second fall started early, it would
  // already be below row 2.
  const std::vector<Step> steps = {
      {"late in the first fall", seconds - 0.05f, 3},
      {"late in the second", 2 * seconds - 0.05f, 2},
      {"late in the third", 3 * seconds - 0.05f, 1},
  };
  float now = 0;
  for (const Step& step : steps) {
    // Advance takes a span and the steps hold times since the start, so the time already passed is
    // taken off.
    loop.Advance(step.at - now);
    now = step.at;
    const float y = stack[3]->transform()->GetPosition().y;
    EXPECT_LT(y, row_y(step.below)) << step.name;
    EXPECT_GT(y, row_y(step.below - 1)) << step.name << ": a later fall started before this one ended";
  }
  // The last sample left 0.05 s of the third fall; the rest is slack.
  loop.Advance(0.2f);
  EXPECT_NEAR(stack[3]->transform()->GetPosition().y, row_y(0), 1e-4);
  EXPECT_FALSE(battle->TweenMgr->IsAnimating());
}

TEST_F(BattleManagers, EveryAnimationSpeedRunsTheQueuedCallbacksInOrder) {
  Enemy(7);
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  struct Case {
    const char* name;
    torchfall::AnimationSpeed speed;
    bool done_at_once;  // every callback has run before any time passes
    // In the order they were queued: at the instant speed "2" has ended, and queued "4", before
    // "3" is queued.
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"1x",
       torchfall::AnimationSpeed::Normal,
       false,
       {"1 start", "1 end", "2 start", "2 end", "3 start", "3 end", "4"}},
      {"2x",
       torchfall::AnimationSpeed::Double,
       false,
       {"1 start", "1 end", "2 start", "2 end", "3 start", "3 end", "4"}},
      {"instant",
       torchfall::AnimationSpeed::Instant,
       true,
       {"1 start", "1 end", "2 start", "2 end", "4", "3 start", "3 end"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string>& expected = c.expected;
    // Set before anything is queued, so that all the steps of a case run at the same speed.
    TweenQueueMgr::GetQueueData().ActionSpeed = torchfall::ActionSpeedOf(c.speed);
    std::vector<std::string> ran;
    torchfall::TweenQueueMgr& queue = *battle->TweenMgr;
    const auto queue_step = [&](const std::string& name, const std::function<void()>& at_end) {
      engine::SequencePtr step = engine::tween::NewSequence();
      step->SetAutoKill(false);
      // The name is captured by value, because at the timed speeds the callback runs after
      // queue_step has returned and its parameter is gone.
      step->AppendCallback([&ran, name] { ran.emplace_back(name + " start"); });
      step->AppendInterval(0.3f);
      step->AppendCallback([&ran, name, at_end] {
        ran.push_back(name + " end");
        if (at_end) {
          at_end();
        }
      });
      queue.AddAnimation(step, 1);
    };
    queue_step("1", nullptr);
    // A callback that queues more: it waits behind what was queued before it.
    queue_step("2", [&] {
      engine::SequencePtr last = engine::tween::NewSequence();
      last->SetAutoKill(false);
      last->AppendCallback([&ran] { ran.emplace_back("4"); });
      queue.AddAnimation(last, 1);
    });
    queue_step("3", nullptr);
    // At the instant speed AddAnimation runs the callbacks before it returns, so the list is
    // complete with no Advance at all.
    if (c.done_at_once) {
      EXPECT_EQ(ran, expected) << c.name;
      EXPECT_FALSE(queue.IsAnimating()) << c.name;
    } else {
      EXPECT_LT(ran.size(), expected.size()) << c.name << ": the animations did not take their time";
    }
    // Three steps of 0.3 s take 0.9 s at 1x, so two seconds are enough for each speed. In the
    // instant case this also shows that nothing runs a second time.
    loop.Advance(2.0f);
    EXPECT_EQ(ran, expected) << c.name;
    EXPECT_FALSE(queue.IsAnimating()) << c.name;
  }
  TweenQueueMgr::GetQueueData().ActionSpeed = 1;
}

TEST_F(BattleManagers, AnInstantQueueThatQueuesItselfRunsFlat) {
  Enemy(7);
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  TweenQueueMgr::GetQueueData().ActionSpeed = torchfall::ActionSpeedOf(torchfall::AnimationSpeed::Instant);
  // Each animation queues the next as it ends: ended one inside the other, they would nest a
  // call deeper each time and run out of stack long before the last.
  constexpr int kChain = 30000;
  int ran = 0;
  torchfall::TweenQueueMgr& queue = *battle->TweenMgr;
  // A std::function, because the lambda has to call itself by name. The callbacks hold it by
  // reference, which works since the whole chain ends inside the first call.
  std::function<void()> queue_next = [&] {
    engine::SequencePtr step = engine::tween::NewSequence();
    step->SetAutoKill(false);
    step->AppendCallback([&] {
      // The callback that raises ran to kChain queues nothing more, so the count ends at exactly
      // 30000.
      if (++ran < kChain) {
        queue_next();
      }
    });
    queue.AddAnimation(step, 1);
  };
  queue_next();
  // No time has been advanced: the chain must be finished when the first queue_next returns.
  EXPECT_EQ(ran, kChain);
  EXPECT_FALSE(queue.IsAnimating());
  TweenQueueMgr::GetQueueData().ActionSpeed = 1;
}

TEST_F(BattleManagers, AnInstantFallLandsAsItIsQueued) {
  Enemy(7);
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  TweenQueueMgr::GetQueueData().ActionSpeed = torchfall::ActionSpeedOf(torchfall::AnimationSpeed::Instant);
  torchfall::EnemyManager& owner = *battle->EnemyMgr;
  engine::GameObject* low = owner.InsEnemyNode(7, 0, false, true, true, true);
  engine::GameObject* high = owner.InsEnemyNode(7, 0, false, true, true, true);
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  owner.AddMap(low, 0, 0);
  // Placed on row 3, it falls onto the low one with a fall of its own, outside the queue.
  owner.AddMap(high, 0, 3);
  owner.RemoveMap(low);
  // With the low node gone, the high one falls from row 1 to row 0, and at the instant speed it
  // must have landed when this returns.
  owner.MapDown(true);
  const float row0 = battle->MapMgr->CellWorldPosition({0, 0}).y;
  EXPECT_NEAR(high->transform()->GetPosition().y, row0, 1e-4);
  EXPECT_FALSE(battle->TweenMgr->IsAnimating());
  // The placement's own fall, to row 1, has landed too: played later, it would put the node
  // back above its cell.
  loop.Advance(0.5f);
  EXPECT_NEAR(high->transform()->GetPosition().y, row0, 1e-4) << "the placement's fall came back";
  TweenQueueMgr::GetQueueData().ActionSpeed = 1;
}

TEST_F(BattleManagers, TheFireManagerClampsThePowerAndSizesTheLight) {
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  torchfall::FireManager& fire = *battle->FireMgr;
  ASSERT_TRUE(fire.l_Light) << "the light on \"BaseLight\"";
  struct Case {
    const char* name;
    std::int32_t from;
    std::int32_t change;
    std::int32_t power;
    std::int32_t level;
    float light;
  };
  // The power is clamped to 0 to 100 first, and the rest follows from it. 95 + 30 = 125 stops at
  // 100. For 57 the level is the whole part of 57 / 10, which is 5, while the light keeps the
  // fraction and is 5.7.
  const std::vector<Case> cases = {
      {"above 100 stops at 100", 95, 30, 100, 10, 10.0f},
      {"below 0 stops at 0", 3, -5, 0, 0, 0.0f},
      {"57 lights five rows", 100, -43, 57, 5, 5.7f},
      {"9 lights none", 10, -1, 9, 0, 0.9f},
  };
  for (const Case& c : cases) {
    // Writes the starting state directly, so nothing is announced and the cases do not depend on
    // one another. The level is kept at a tenth of the power, rounded down.
    fire.l_Firedata = torchfall::FireData(c.from, c.from / 10);
    std::vector<torchfall::FireData> heard;
    fire.OnFireChangeAct.Add([&heard](const FireData& data) { heard.push_back(data); });
    fire.FireChange(c.change);
    // The listener refers to the local list, so it is removed before that list goes out of scope.
    fire.OnFireChangeAct = {};
    EXPECT_EQ(fire.GetFireData(), torchfall::FireData(c.power, c.level)) << c.name;
    EXPECT_NEAR(fire.l_Light->GetShapeLightFalloffSize(), c.light, 1e-5) << c.name;
    // One change is announced once, with the clamped value and not the one asked for.
    ASSERT_EQ(heard.size(), 1u) << c.name;
    EXPECT_EQ(heard[0], torchfall::FireData(c.power, c.level)) << c.name;
  }
}

TEST_F(BattleManagers, TenRoundsBurnTenFirePower) {
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  for (int i = 0; i < 10; ++i) {
    battle->NextRound();
  }
  EXPECT_EQ(battle->m_BattleData.RoundCount, 10);
  // One power is burnt per round: 100 - 10 = 90, and 90 / 10 gives level 9.
  EXPECT_EQ(battle->FireMgr->GetFireData(), torchfall::FireData(90, 9));
}

TEST_F(BattleManagers, ABossWithNoRoomIsTriedAgainAtEachRoundEndUntilItStands) {
  Enemy(7);
  Enemy(50);
  Level(1, {7}, {63}, 50);  // nodes enter on row 8: 63 fill every entry cell of the 7 x 10 board
  engine::LogCapture log;
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  torchfall::LevelMgr& level_mgr = *battle->levelMgr;
  torchfall::EnemyManager& owner = *battle->EnemyMgr;
  // Seven columns filled from row 0 to row 8 hold 7 * 9 = 63 nodes, so the boss is not among them.
  ASSERT_EQ(owner.GetBoard().m_Nodes.size(), 63u);
  // The boss that found no room is remembered by its id, and the end of a round tries it again.
  EXPECT_EQ(level_mgr.m_PendingBossID, std::optional<std::int32_t>(50));
  EXPECT_EQ(CountLines(log, "位置已满，无法生成"), 1u);

  battle->NextRound();
  EXPECT_EQ(level_mgr.m_PendingBossID, std::optional<std::int32_t>(50)) << "still no room";
  EXPECT_EQ(CountLines(log, "位置已满，无法生成"), 2u) << "one line per failed try";

  // Row 8 is the entry row, so taking the top node of column 3 frees one entry cell and no other.
  engine::GameObject* top = owner.NodeObject(owner.GetBoard().NodeAt(3, 8)->Key);
  // The board must give up the node before the round ends, or the boss would still find its cell
  // taken.
  owner.ForgetNode(top);
  engine::Destroy(top);
  battle->NextRound();
  EXPECT_FALSE(level_mgr.m_PendingBossID.has_value());
  EXPECT_EQ(CountLines(log, "位置已满，无法生成"), 2u);
  ASSERT_NE(owner.GetBoard().NodeAt(3, 8), nullptr);
  EXPECT_EQ(owner.GetBoard().NodeAt(3, 8)->TableId, 50) << "the boss took the only free column";

  battle->NextRound();
  EXPECT_EQ(CountLines(log, "位置已满，无法生成"), 2u) << "a placed boss is not tried again";
  EXPECT_TRUE(torchfall::CheckBoardInvariant(owner.GetBoard()).empty());
}

TEST_F(BattleManagers, ANodeCoversItsCellsOnABoardOfAnyCellSize) {
  // A node resource drawn for the battle's own 1.28-unit cell, its collider that cell.
  assets.Write("Node/Box.json", R"({ "name": "Box", "components": [
      { "type": "SoldierAi" }, { "type": "BoxCollider2D", "size": [1.28, 1.28] } ] })");
  Node(2, {{0, 0}, {1, 0}});
  // Gives enemy 11 the one-cell shape and enemy 12 the two-cell one. The rows are built by hand
  // because Enemy always names the "Plain" resource, which has no collider.
  for (const std::int32_t shape : {1, 2}) {
    torchfall::EnemyData row;
    row.EnemyId = 10 + shape;
    row.NodeID = shape;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Box";
    row.HpMax = 10;
    row.Hp = 10;
    enemies.dataDic.Add(row.EnemyId, row);
  }
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  torchfall::MapManager& map = *battle->MapMgr;
  torchfall::EnemyManager& owner = *battle->EnemyMgr;
  struct Case {
    const char* name;
    float node_size;
    std::int32_t id;
    std::int32_t columns;  // how many cells wide the shape is
  };
  const std::vector<Case> cases = {
      {"the battle's own cell", 1.28f, 11, 1},
      {"cells twice as large", 2.56f, 11, 1},
      {"cells half as large", 0.64f, 11, 1},
      {"a two-cell shape on large cells", 2.56f, 12, 2},
  };
  for (const Case& c : cases) {
    map.NodeSize = c.node_size;
    // Takes up the new cell size, so it must run before the node is made and placed.
    map.MapOnStart();
    engine::GameObject* node = owner.InsEnemyNode(c.id, 0, false, true, true, true);
    ASSERT_NE(node, nullptr) << c.name;
    owner.AddMap(node, 2, 0);
    const engine::Vector3 anchor = map.CellWorldPosition({2, 0});
    // Tells whether a point so many cells to the right of the anchor cell's centre picks this
    // node. A shape of n cells reaches from -0.5 to n - 0.5: with two cells 1.45 is still inside
    // and 1.55 is not. The offset is scaled by the cell size, so the same numbers serve each case.
    const auto covers = [&](float cells_right) {
      return torchfall::NodeAi::NodeAtScreen(
                 engine::Input::WorldToScreen({anchor.x + cells_right * c.node_size, anchor.y, 0}).xy()) ==
             node->GetComponent<torchfall::NodeAi>();
    };
    EXPECT_TRUE(covers(-0.45f)) << c.name << ": the left edge of the anchor cell";
    EXPECT_TRUE(covers(static_cast<float>(c.columns) - 0.55f))
        << c.name << ": the right edge of its last cell";
    EXPECT_FALSE(covers(-0.55f)) << c.name << ": the cell to the left";
    EXPECT_FALSE(covers(static_cast<float>(c.columns) - 0.45f)) << c.name << ": the cell to the right";
    // Clears column 2, so the next case can place its node on the same cell.
    owner.ForgetNode(node);
    engine::DestroyImmediate(node);
  }
}

TEST_F(BattleManagers, ACellSizeThatIsNoSizeGivesWayToTheBattlesOwn) {
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  torchfall::MapManager& map = *battle->MapMgr;
  struct Case {
    const char* name;
    float node_size;
  };
  // Each value needs a different test: NaN compares false with everything, so a check for "zero or
  // less" lets it pass, and 1e30 is finite but still far too large.
  const std::vector<Case> cases = {
      {"zero", 0.0f},
      {"negative", -1.28f},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"infinite", std::numeric_limits<float>::infinity()},
      {"far past any screen", 1e30f},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message from the case before cannot satisfy the check.
    engine::LogCapture log;
    map.NodeSize = c.node_size;
    map.MapOnStart();
    // The replacement is written back into NodeSize itself, so later readers of the field get a
    // usable size too.
    EXPECT_EQ(map.NodeSize, torchfall::MapManager::kTemplateCellSize) << c.name;
    EXPECT_TRUE(log.Contains("MapMgr: NodeSize")) << c.name;
    // The last cell of the 7 x 10 board, where a bad size would be multiplied the most.
    const engine::Vector3 corner = map.CellWorldPosition({6, 9});
    EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << c.name;
  }
}

TEST_F(BattleManagers, AnIdInNoTableLogsAndGivesNoNode) {
  Level(1, {}, {}, 999);
  torchfall::BattleMgr* battle = Start();
  ASSERT_NE(battle, nullptr);
  // Captured after Start, whose own boss 999 is also in no table, so the lines seen here come from
  // the call below.
  engine::LogCapture log;
  EXPECT_EQ(battle->EnemyMgr->InsEnemyNode(12345, 0, true, true, true, true), nullptr);
  EXPECT_TRUE(log.Contains("12345"));
  // Waiting is for a boss that found no room. An unknown id could never be placed, so keeping it
  // would only repeat the failure each round.
  EXPECT_FALSE(battle->levelMgr->m_PendingBossID.has_value()) << "a boss in no table does not wait";
}

}  // namespace
