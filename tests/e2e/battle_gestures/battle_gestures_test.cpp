// A battle started as `--scene battle` starts it, on the headless platform: taps, holds and
// drags injected as pointer events at a node's screen position reach the node's gesture lists
// through the touch areas of its resource, as a finger would.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/frame_loop.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/game_mgr.h"
#include "game/demo/battle_start.h"
#include "game/nodes/node_ai.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

using namespace torchfall;

namespace {

// One frame at 60 frames per second, in seconds.
constexpr float kFrame = 1.0f / 60.0f;

// How often each of a node's gesture lists ran.
struct Counts {
  int click = 0;
  int longClick = 0;
  int longClickUp = 0;
  int dragStart = 0;
  int dragEnd = 0;
  // Compares all five counters, so a counter that an expected value leaves out must be zero.
  friend bool operator==(const Counts&, const Counts&) = default;
};

std::string Describe(const Counts& c) {
  return "click " + std::to_string(c.click) + ", long " + std::to_string(c.longClick) + ", long up " +
         std::to_string(c.longClickUp) + ", drag start " + std::to_string(c.dragStart) + ", drag end " +
         std::to_string(c.dragEnd);
}

// Brings up a headless world with a running battle for each test. The constructor attaches the
// platform and sets the asset and data paths before it starts the scene. Tests then inject pointer
// events into `platform` and run frames on `loop`, and the nodes' handlers write to `counts`.
class BattleGestures : public ::testing::Test {
 public:
  BattleGestures() {
    world.Service<engine::PlatformService>().Attach(&platform);
    engine::Paths::SetAssetRoot(TORCHFALL_BUILT_ASSETS);
    SetBuiltinAssetRoot(TORCHFALL_BUILT_ASSETS);
    // The test's name is part of the folder, so the two tests do not share stored data even when
    // run at the same time.
    data_dir = std::filesystem::temp_directory_path() /
               ("torchfall-battle-gestures-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, so the battle starts without stored data.
    std::filesystem::remove_all(data_dir);
    BinaryDataMgr::SetPersistentDataPath(data_dir);
    engine::Input::Service();
    // ASSERT macros cannot be used in a constructor. If the start fails, the tests stop at their
    // own check on the number of nodes.
    EXPECT_TRUE(StartBattleScene());
    loop.Advance(3.0f);  // the first level has entered and fallen
  }
  ~BattleGestures() override { std::filesystem::remove_all(data_dir); }

  // The board's nodes, each with counters on its gesture lists.
  std::vector<NodeAi*> CountedNodes() {
    // Stays empty when there is no battle, which callers must check for. Entry i of `counts`
    // belongs to entry i of the returned list, provided `counts` was empty before the call.
    std::vector<NodeAi*> nodes;
    BattleMgr* battle = GameMgr::GetInstance() != nullptr ? GameMgr::GetInstance()->GetBattleMgr() : nullptr;
    if (battle == nullptr || !battle->EnemyMgr) {
      return nodes;
    }
    for (engine::GameObject* object : battle->EnemyMgr->m_Nodes()) {
      if (auto* node = object->GetComponent<NodeAi>()) {
        // Our own counters only: the row's scripts would fight and move the board.
        node->SetClickActions({});
        node->SetLongClickActions({});
        node->SetLongClickUpActions({});
        node->SetDragStartActions({});
        node->SetDragEndActions({});
        // The handlers keep this pointer, so `counts` must not reallocate while they are in use.
        // Callers reserve room before they call.
        Counts* mine = &counts.emplace_back();
        node->AddClickAction([mine](InterData*) { ++mine->click; });
        node->AddLongClickAction([mine](InterData*) { ++mine->longClick; });
        node->AddlongClickUpAction([mine](InterData*) { ++mine->longClickUp; });
        node->AddDragStartAction([mine](InterData*) { ++mine->dragStart; });
        node->AddDragEndAction([mine](InterData*) { ++mine->dragEnd; });
        nodes.push_back(node);
      }
    }
    return nodes;
  }

  // Uses the node's centre point where it has one and its own transform otherwise.
  static engine::Vector2 ScreenOf(const NodeAi* node) {
    const engine::Transform* centre = node->CenterPoint ? node->CenterPoint.Get() : node->transform();
    return engine::Input::WorldToScreen(centre->GetPosition()).xy();
  }

  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform{{540, 960}};
  std::filesystem::path data_dir;
  std::vector<Counts> counts;
};

TEST_F(BattleGestures, EachGestureRaisesItsListOnTheNodeUnderTheFinger) {
  // Has to come before CountedNodes, whose handlers point into this vector; it holds for up to 128
  // nodes.
  counts.reserve(128);
  const std::vector<NodeAi*> nodes = CountedNodes();
  ASSERT_GE(nodes.size(), 2u) << "the first level should put at least two nodes on the board";
  NodeAi* first = nodes[0];
  NodeAi* second = nodes[1];
  const engine::Vector2 from = ScreenOf(first);
  const engine::Vector2 to = ScreenOf(second);
  // Makes sure the touch positions really hit these nodes, so that a later wrong count is the
  // gesture's doing and not a missed touch.
  ASSERT_EQ(NodeAi::NodeAtScreen(from), first);
  ASSERT_EQ(NodeAi::NodeAtScreen(to), second);

  struct Case {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing and get the fixture as an
    // argument.
    void (*gesture)(BattleGestures&, engine::Vector2 from, engine::Vector2 to);
    Counts first;
  };
  const std::vector<Case> cases = {
      // The drag area selects on finger down, so a tap also begins (but never ends) a drag.
      {"tap",
       [](BattleGestures& t, engine::Vector2 at, engine::Vector2) {
         t.platform.InjectDown(at);
         // A frame between press and release keeps the two events from arriving in the same frame.
         t.loop.RunFrame(kFrame);
         t.platform.InjectUp(at);
         t.loop.RunFrame(kFrame);
       },
       {.click = 1, .dragStart = 1}},
      {"hold 0.6 s",
       [](BattleGestures& t, engine::Vector2 at, engine::Vector2) {
         t.platform.InjectDown(at);
         // Long enough to count as a long click, after which the release is expected to raise the
         // long-click-up list and no plain click.
         t.loop.Advance(0.6f);
         t.platform.InjectUp(at);
         t.loop.RunFrame(kFrame);
       },
       {.longClick = 1, .longClickUp = 1, .dragStart = 1}},
      {"drag onto the other node",
       [](BattleGestures& t, engine::Vector2 at, engine::Vector2 target) {
         t.platform.InjectDown(at);
         t.loop.RunFrame(kFrame);
         for (int step = 1; step <= 6; ++step) {
           // Runs from 1/6 to 1, so the sixth move brings the finger to the target before it is
           // lifted there.
           const float f = static_cast<float>(step) / 6.0f;
           t.platform.InjectMove(at + (target - at) * f);
           t.loop.RunFrame(kFrame);
         }
         t.platform.InjectUp(target);
         t.loop.RunFrame(kFrame);
       },
       {.dragStart = 1, .dragEnd = 1}},
  };
  for (const Case& c : cases) {
    // Zeroed in place, since the handlers hold the addresses of these entries; clearing and
    // refilling the vector would undo that link.
    for (Counts& each : counts) {
      each = {};
    }
    c.gesture(*this, from, to);
    EXPECT_EQ(counts[0], c.first) << c.name << ": the touched node ran " << Describe(counts[0]);
    // This covers the node the drag is dropped on as well: dragEnd belongs to the node where the
    // drag began.
    for (std::size_t i = 1; i < counts.size(); ++i) {
      EXPECT_EQ(counts[i], Counts{}) << c.name << ": node " << i << " ran " << Describe(counts[i]);
    }
    EXPECT_FALSE(first->NowDragLine) << c.name << ": the drag line outlived the finger";
    EXPECT_FALSE(NodeAi::GetIsDragStart()) << c.name;
    loop.Advance(0.5f);
  }
}

TEST_F(BattleGestures, ADragDrawsItsLineToTheFingerWhileItMoves) {
  counts.reserve(128);
  const std::vector<NodeAi*> nodes = CountedNodes();
  ASSERT_GE(nodes.size(), 2u);
  NodeAi* first = nodes[0];
  const engine::Vector2 from = ScreenOf(first);
  const engine::Vector2 to = ScreenOf(nodes[1]);
  platform.InjectDown(from);
  loop.RunFrame(kFrame);
  // An ASSERT, because the line is dereferenced further down.
  ASSERT_TRUE(first->NowDragLine) << "finger down on a node with drag handlers shows the line";
  platform.InjectMove(to);
  loop.RunFrame(kFrame);
  EXPECT_TRUE(NodeAi::GetIsDragStart());
  // Point 1 is the end that follows the finger. It is turned back into screen coordinates and may
  // be off by one unit on either axis.
  const engine::Vector3 end = first->NowDragLine->GetPosition(1);
  const engine::Vector2 end_screen = engine::Input::WorldToScreen(end).xy();
  EXPECT_NEAR(end_screen.x, to.x, 1.0f);
  EXPECT_NEAR(end_screen.y, to.y, 1.0f);
  EXPECT_EQ(NodeAi::NodeAtScreen(to, first), nodes[1]);
  platform.InjectUp(to);
  loop.RunFrame(kFrame);
  loop.RunFrame(kFrame);
  EXPECT_FALSE(first->NowDragLine);
  // counts[0] belongs to the node that was pressed, not to the one under the release.
  EXPECT_EQ(counts[0].dragEnd, 1);
}

}  // namespace
