/*
 * Checks the board on which nodes stand: placing, removing, falling, the random entry from the top
 * and the search for a gap. A node is a list of cell offsets around an anchor, and row 0 is the
 * bottom line of a drawing. PlaceNode and RemoveMap change the grid without a fall, while MapDown
 * settles everything and returns the moves. AddMap and AddSoldierinMap place a node and then let
 * the board fall. The moves go to an AnimationQueue, which plays them later, when the board is
 * already final. ExpectSound runs after most changes to check the board as a whole.
 */
#include "game/battle/rules/map_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/battle/board_fixture.h"
#include "game/battle/rules/animation_queue.h"

using namespace torchfall;

namespace {

// Names the node by its letter in the drawing, so a case does not depend on the keys that Fixture
// hands out.
struct ExpectedFall {
  std::string token;
  IntTwo from;
  IntTwo to;
};

std::vector<torchfall::IntTwo> Single() { return {{0, 0}}; }

// The anchor is left unset: it is an argument of the placing call, which also stores it in
// CurrentNodePos.
BoardNode NodeWith(std::int32_t key, std::vector<IntTwo> shape, std::int32_t tableId = 0) {
  BoardNode node;
  node.Key = key;
  node.TableId = tableId;
  node.nodepos = std::move(shape);
  return node;
}

}  // namespace

// MapDown takes the nodes by row and then by column, and moves each one down until a cell below is
// taken or is the floor. The lower nodes have to go first, so that an upper one finds its support
// in its final place: in the case with b and a, b drops from row 1 to 0 and a from row 3 to 1. The
// falls are returned in that same order, and nodes that stay put are left out.
TEST(MapDown, EveryNodeFallsAsFarAsTheCellsBelowAllow) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    std::vector<ExpectedFall> falls;
  };
  const std::vector<Case> cases = {
      {"a node on row 5 falls to row 0 in one move",
       R"(. . . .
          . . . .
          . A . .
          . . . .
          . . . .
          . . . .
          . . . .
          . . . .)",
       R"(. . . .
          . . . .
          . . . .
          . . . .
          . . . .
          . . . .
          . . . .
          . A . .)",
       {{"A", {1, 5}, {1, 0}}}},
      {"two nodes in one column: the lower lands on row 0, the upper on row 1",
       R"(. . . .
          . B . .
          . . . .
          . . . .
          . A . .
          . . . .
          . . . .
          . . . .)",
       R"(. . . .
          . . . .
          . . . .
          . . . .
          . . . .
          . . . .
          . B . .
          . A . .)",
       {{"A", {1, 3}, {1, 0}}, {"B", {1, 6}, {1, 1}}}},
      {"a two-cell node stops on what stands under its left column",
       R"(. . . .
          . W W .
          . . . .
          . . . .
          . x . .
          . x . .)",
       R"(. . . .
          . . . .
          . . . .
          . W W .
          . x . .
          . x . .)",
       {{"W", {1, 4}, {1, 2}}}},
      {"a two-cell node stops on what stands under its right column",
       R"(. . . .
          . W W .
          . . . .
          . . y .
          . . y .
          . . y .)",
       R"(. . . .
          . . . .
          . W W .
          . . y .
          . . y .
          . . y .)",
       {{"W", {1, 4}, {1, 3}}}},
      {"a node on the floor or on another does not move",
       R"(. . . .
          . b . .
          a a . .)",
       R"(. . . .
          . b . .
          a a . .)",
       {}},
      {"a tall node falls as a whole",
       R"(. . t .
          . . t .
          . . . .
          . . . .)",
       R"(. . . .
          . . . .
          . . t .
          . . t .)",
       {{"t", {2, 2}, {2, 0}}}},
      {"lower rows fall first, then columns from the left",
       R"(c . . .
          . . . .
          . . d b
          . . . .
          . . . .)",
       R"(. . . .
          . . . .
          . . . .
          . . . .
          c . d b)",
       {{"d", {2, 2}, {2, 0}}, {"b", {3, 2}, {3, 0}}, {"c", {0, 4}, {0, 0}}}},
      {"a square lands on the higher of two stacks",
       R"(. s s .
          . s s .
          . . . .
          . . . .
          . . e .
          . f e .)",
       R"(. . . .
          . . . .
          . s s .
          . s s .
          . . e .
          . f e .)",
       {{"s", {1, 4}, {1, 2}}}},
      {"a node lands on a node that fell in the same MapDown",
       R"(. . . .
          . . a .
          . . . .
          . b b .
          . . . .)",
       R"(. . . .
          . . . .
          . . . .
          . . a .
          . b b .)",
       {{"b", {1, 1}, {1, 0}}, {"a", {2, 3}, {2, 1}}}},
      // No shape of ours has one, but a hole must never let a node fall onto another: testing
      // only the cells under the lowest ones would move h down onto n.
      {"a shape with a hole never falls onto a node standing in the hole",
       R"(. h . .
          . n . .
          . h . .
          . . . .)",
       R"(. h . .
          . n . .
          . h . .
          . . . .)",
       {}},
  };
  for (const Case& c : cases) {
    torchfall::BoardText board = Fixture(c.before);
    const std::vector<torchfall::NodeFall> falls = torchfall::MapDown(board.Board);
    // Both sides pass through Draw, so the indentation inside the raw strings does not count.
    EXPECT_EQ(Draw(board), Draw(c.after)) << c.name;
    ExpectSound(board.Board, c.name);
    // Must stop the test on a mismatch, because the loop below indexes c.falls by the position in
    // falls.
    ASSERT_EQ(falls.size(), c.falls.size()) << c.name;
    for (std::size_t i = 0; i < falls.size(); ++i) {
      EXPECT_EQ(board.Tokens[falls[i].NodeKey], c.falls[i].token) << c.name << ", fall " << i;
      EXPECT_EQ(falls[i].From, c.falls[i].from) << c.name << ", fall " << i;
      EXPECT_EQ(falls[i].To, c.falls[i].to) << c.name << ", fall " << i;
      EXPECT_EQ(falls[i].Depth, c.falls[i].from.Y - c.falls[i].to.Y) << c.name << ", fall " << i;
    }
    EXPECT_TRUE(MapDown(board.Board).empty()) << c.name << ": a settled board falls no further";
  }
}

// The sort uses the anchors from before the fall. Here every node ends on row 0, so sorting
// afterwards would give 1, 3, 4, 2 instead.
TEST(MapDown, SortsTheNodeListByTheRowsAndColumnsBeforeTheFall) {
  torchfall::BoardState board(4, 6);
  // Two nodes with the same anchor: one covers the anchor, the other only the cell right of it.
  ASSERT_TRUE(torchfall::PlaceNode(board, NodeWith(1, {{1, 0}}), {0, 3}));
  ASSERT_TRUE(torchfall::PlaceNode(board, NodeWith(2, Single()), {3, 1}));
  ASSERT_TRUE(torchfall::PlaceNode(board, NodeWith(3, Single()), {0, 3}));
  ASSERT_TRUE(torchfall::PlaceNode(board, NodeWith(4, Single()), {2, 1}));
  torchfall::MapDown(board);
  std::vector<std::int32_t> order;
  for (const BoardNode& node : board.m_Nodes) {
    order.push_back(node.Key);
  }
  // Row 1 before row 3, column 2 before column 3; the equal anchors keep their order.
  EXPECT_EQ(order, (std::vector<std::int32_t>{4, 2, 1, 3}));
  ExpectSound(board, "same anchors");
}

// The board and its animation run apart. Removing x lets a, b and c drop one row, removing a moves
// b and c, and removing b moves c, all before the first animation ends. Each list of falls is
// complete in itself, so it can wait in the queue while the board changes further.
TEST(MapDown, QueuedFallsPlayOneAfterAnotherWhileTheBoardIsAlreadyFinal) {
  torchfall::BoardText board = Fixture(R"(
    . c . .
    . b . .
    . a . .
    . x y z
  )");
  torchfall::AnimationQueue<std::vector<torchfall::NodeFall>> queue;
  std::vector<std::vector<torchfall::NodeFall>> started;
  // AddAnimation and OnAnimationComplete both return the animation to start now, or nullopt when
  // there is none to start, so one handler serves both.
  const auto start = [&](std::optional<std::vector<torchfall::NodeFall>> next) {
    if (next) {
      started.push_back(*next);
    }
  };
  // Three actions in a row, each removing the node under the stack and letting the board fall.
  for (const char* token : {"x", "a", "b"}) {
    ASSERT_TRUE(torchfall::RemoveMap(board.Board, KeyOf(board, token)));
    start(queue.AddAnimation(torchfall::MapDown(board.Board)));
  }
  EXPECT_EQ(Draw(board), ". . . .\n. . . .\n. . . .\n. c y z\n");
  ExpectSound(board.Board, "after three actions");
  ASSERT_EQ(started.size(), 1u) << "only the first fall plays at once";
  EXPECT_EQ(queue.Waiting(), 2u);
  for (int i = 0; i < 2; ++i) {
    start(queue.OnAnimationComplete());
  }
  // With nothing left waiting, this call is the one that makes the queue idle again. Without it
  // IsAnimating would stay true and the next animation would wait.
  EXPECT_EQ(queue.OnAnimationComplete(), std::nullopt);
  EXPECT_FALSE(queue.IsAnimating());
  ASSERT_EQ(started.size(), 3u);
  // Each fall is one row, computed from the board the previous action left.
  const std::int32_t c = KeyOf(board, "c");
  EXPECT_EQ(started[0].size(), 3u);
  EXPECT_EQ(started[1].size(), 2u);
  ASSERT_EQ(started[2].size(), 1u);
  EXPECT_EQ(started[2][0], (torchfall::NodeFall{c, {1, 1}, {1, 0}, 1}));
}

// The queue does not look at what it holds, so plain numbers are enough to show the order. Each
// animation started, however short, needs its own OnAnimationComplete before the next one is
// handed over.
TEST(AnimationQueue, AnEmptyFallStillTakesItsTurnAndCompletesAtOnce) {
  torchfall::AnimationQueue<int> queue;
  EXPECT_EQ(queue.AddAnimation(1), 1);
  EXPECT_EQ(queue.AddAnimation(2), std::nullopt);
  EXPECT_EQ(queue.OnAnimationComplete(), 2);
  EXPECT_EQ(queue.OnAnimationComplete(), std::nullopt);
  EXPECT_FALSE(queue.IsAnimating());
  EXPECT_EQ(queue.AddAnimation(3), 3) << "an idle queue plays the next animation at once";
}

// A refused node must leave no trace, so all cells, the key and the shape have to be checked
// before the first write. The last three cases aim at the free cell (1,1), so the key or the empty
// shape is the one reason to refuse. Key 0 belongs to a, the first node of the drawing.
TEST(PlaceNode, RefusesWhatWouldBreakTheGridAndLeavesTheBoardAsItWas) {
  torchfall::BoardText board = Fixture(R"(
    . . .
    . . .
    a . .
  )");
  struct Case {
    const char* name;
    BoardNode node;
    IntTwo anchor;
  };
  const std::vector<Case> cases = {
      {"a taken cell", NodeWith(5, Single()), {0, 0}},
      {"a shape reaching past the right edge", NodeWith(5, {{0, 0}, {1, 0}}), {2, 1}},
      {"a shape reaching above the top", NodeWith(5, {{0, 0}, {0, 1}}), {1, 2}},
      {"a cell below the grid", NodeWith(5, Single()), {1, -1}},
      {"a key already on the board", NodeWith(0, Single()), {1, 1}},
      {"the key that names no node", NodeWith(torchfall::kNoNode, Single()), {1, 1}},
      {"an empty shape", NodeWith(5, {}), {1, 1}},
  };
  const BoardState before = board.Board;
  for (const Case& c : cases) {
    EXPECT_FALSE(torchfall::PlaceNode(board.Board, c.node, c.anchor)) << c.name;
    EXPECT_EQ(board.Board, before) << c.name;
  }
}

TEST(AddMap, ANodePutOverAGapFallsIntoItAtOnce) {
  torchfall::BoardText board = Fixture(R"(
    . . .
    . . .
    . . .
    a . .
  )");
  const Placement placement = AddMap(board.Board, NodeWith(7, Single(), 42), {0, 3});
  EXPECT_TRUE(placement.Placed);
  // Anchor is the place where the node was put, not where it came to rest. The node enters at
  // (0,3) and lands on a at (0,1), a depth of 2; CurrentNodePos holds the resting place.
  EXPECT_EQ(placement.Anchor, torchfall::IntTwo(0, 3));
  EXPECT_EQ(placement.Falls, (std::vector<torchfall::NodeFall>{{7, {0, 3}, {0, 1}, 2}}));
  EXPECT_EQ(board.Board.FindNode(7)->CurrentNodePos, torchfall::IntTwo(0, 1));
  ExpectSound(board.Board, "after AddMap");
}

// RemoveMap returns the node with its old anchor, so a caller can still tell where it stood. It
// does not let the board fall; that takes a separate call to MapDown.
TEST(RemoveMap, FreesTheCellsAndKeepsTheLastAnchor) {
  torchfall::BoardText board = Fixture(R"(
    . . .
    . w w
    . . a
  )");
  const std::optional<torchfall::BoardNode> removed = torchfall::RemoveMap(board.Board, KeyOf(board, "w"));
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->CurrentNodePos, torchfall::IntTwo(1, 1));
  EXPECT_EQ(Draw(board), ". . .\n. . .\n. . a\n");
  ExpectSound(board.Board, "after RemoveMap");
  EXPECT_FALSE(RemoveMap(board.Board, KeyOf(board, "w"))) << "a node off the board cannot leave it again";
}

// The seven columns are tried in a random order without repeats, so a full board ends the search
// after seven tries rather than drawing forever. A node that finds no column leaves the board
// unchanged.
TEST(LoopSoldier, OnAFullTopEveryColumnIsTriedExactlyOnce) {
  // Every column stands up to the entry row (MapSizeY - 2) of a 7 x 10 board.
  const BoardText full = Fixture(R"(
    . . . . . . .
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
    a b c d e f g
  )");
  std::set<std::vector<std::int32_t>> orders;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    SeedDraws(seed);
    torchfall::BoardState board = full.Board;
    const Placement placement = AddSoldierinMap(board, NodeWith(100, Single()));
    EXPECT_FALSE(placement.Placed) << "seed " << seed;
    EXPECT_EQ(board, full.Board) << "seed " << seed;
    // Copied because sorting destroys the order that the set of orders needs.
    std::vector<std::int32_t> tried = placement.TriedColumns;
    orders.insert(tried);
    std::sort(tried.begin(), tried.end());
    EXPECT_EQ(tried, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6})) << "seed " << seed;
  }
  EXPECT_GT(orders.size(), 1u) << "the columns are drawn at random";
}

// The entry row is the second from the top, row 1 on these three-row boards, and every cell of the
// shape must be inside the grid and free. A tall node thus needs rows 1 and 2, and a shape of
// three rows would need row 3, which does not exist. Forty seeds per case are enough to see each
// allowed column.
TEST(LoopSoldier, EntersOnlyWhereTheWholeShapeFits) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<torchfall::IntTwo> shape;
    std::set<std::int32_t> allowed;
  };
  const std::vector<Case> cases = {
      {"a single cell takes the one free column",
       R"(. . . .
          a b . d
          a b . d)",
       Single(),
       {2}},
      {"a wide node never enters the last column, where it would leave the grid",
       R"(. . . .
          . . . .
          . . . .)",
       {{0, 0}, {1, 0}},
       {0, 1, 2}},
      {"a wide node needs both columns free",
       R"(. . . .
          a . . d
          a . . d)",
       {{0, 0}, {1, 0}},
       {1}},
      {"a tall node needs the top row free as well",
       R"(. a . .
          . a . .
          . a . .)",
       {{0, 0}, {0, 1}},
       {0, 2, 3}},
      // Its upper cell would stand above the grid: such a shape never enters.
      {"a shape more than two rows tall never enters",
       R"(. . . .
          . . . .
          . . . .)",
       {{0, 0}, {0, 1}, {0, 2}},
       {}},
  };
  for (const Case& c : cases) {
    const BoardText board = Fixture(c.board);
    std::set<std::int32_t> chosen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      SeedDraws(seed);
      const ColumnSearch search = LoopSoldier(board.Board, -1, c.shape);
      if (search.Column) {
        chosen.insert(*search.Column);
        EXPECT_EQ(search.Tried.back(), *search.Column) << c.name;
      } else {
        // All these boards are four columns wide, so a failed search has tried four.
        EXPECT_EQ(search.Tried.size(), 4u) << c.name;
      }
    }
    EXPECT_EQ(chosen, c.allowed) << c.name;
  }
}

TEST(AddSoldierinMap, ANodeEntersOnTheSecondRowFromTheTopAndFalls) {
  SeedDraws(3);
  torchfall::BoardState board(7, 10);
  const Placement placement = AddSoldierinMap(board, NodeWith(5, {{0, 0}, {0, 1}}, 1001));
  ASSERT_TRUE(placement.Placed);
  // The anchor on row MapSizeY - 2 and the upper cell on the top row, before the fall.
  EXPECT_EQ(placement.Anchor.Y, 8);
  ASSERT_EQ(placement.Falls.size(), 1u);
  EXPECT_EQ(placement.Falls[0].From, placement.Anchor);
  EXPECT_EQ(placement.Falls[0].To, torchfall::IntTwo(placement.Anchor.X, 0));
  // On an empty board the first column drawn already fits a one-column node, so the list holds one
  // entry.
  EXPECT_EQ(placement.TriedColumns, std::vector<std::int32_t>{placement.Anchor.X});
  ExpectSound(board, "after entering");
}

// Columns are scanned from the left and each one from the bottom up, and the first anchor where
// the whole shape fits is taken. For the wide node (0,0) is taken by a, (0,1) would cover b at
// (1,1), and (0,2) is free. On success no fall follows, so Falls is empty.
TEST(AddMapGap, TakesTheFirstFreeCellColumnByColumnWithoutAFall) {
  struct Case {
    const char* name;
    const char* board;
    std::vector<torchfall::IntTwo> shape;
    bool placed;
    IntTwo anchor;
  };
  const std::vector<Case> cases = {
      {"up the first column before the next",
       R"(. . . .
          . . . .
          a . . .
          a . . .)",
       Single(),
       true,
       {0, 2}},
      {"a node put over a gap does not fall into it",
       R"(. . . .
          . . . .
          . . . .
          a a . .)",
       Single(),
       true,
       {0, 1}},
      // Testing only the anchor cell would put it on (0,1), over b.
      {"a wide node goes where its whole shape fits",
       R"(. . . .
          . b . .
          a b . .)",
       {{0, 0}, {1, 0}},
       true,
       {0, 2}},
  };
  for (const Case& c : cases) {
    torchfall::BoardText board = Fixture(c.board);
    const Placement placement = AddMapGap(board.Board, NodeWith(50, c.shape));
    EXPECT_EQ(placement.Placed, c.placed) << c.name;
    EXPECT_EQ(placement.Anchor, c.anchor) << c.name;
    EXPECT_TRUE(placement.Falls.empty()) << c.name;
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(board.Board.FindNode(50), nullptr) << c.name;
    EXPECT_EQ(board.Board.FindNode(50)->CurrentNodePos, c.anchor) << c.name;
    ExpectSound(board.Board, c.name);
  }
}

TEST(AddMapGap, LooksAtTenRowsOnlyAndLetsTheBoardFallWhenNothingIsFree) {
  // Rows 0 to 9 are full; rows 10 and 11 are free but never scanned. The node on row 11 floats.
  torchfall::BoardText board = Fixture(R"(
    . . f . . . .
    . . . . . . .
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
    a b c d e g h
  )");
  const Placement placement = AddMapGap(board.Board, NodeWith(50, Single()));
  EXPECT_FALSE(placement.Placed);
  EXPECT_EQ(board.Board.FindNode(50), nullptr);
  // Falls is filled although nothing was placed: f drops from row 11 to row 10, onto the full
  // column. A caller has to play these falls even when Placed is false.
  EXPECT_EQ(placement.Falls, (std::vector<torchfall::NodeFall>{{KeyOf(board, "f"), {2, 11}, {2, 10}, 1}}));
  ExpectSound(board.Board, "full scan rows");
}

// The second value of TweenQueueData plays no part: 2.0 x 0.8 = 1.6 whatever the 0.5 is.
TEST(AnimationQueue, OneMoveLastsActionSpeedTimesEightTenths) {
  EXPECT_FLOAT_EQ(torchfall::NodeMoveSeconds(torchfall::TweenQueueData{}), 0.8f);
  EXPECT_FLOAT_EQ(torchfall::NodeMoveSeconds(torchfall::TweenQueueData{2.0f, 0.5f}), 1.6f);
}

// A fixed seed and a fixed list of actions give the same board every time; a change in how the
// column search draws or how the board falls shows here as a different drawing.
TEST(SeededBoard, TwelveEntriesAndTwoRemovalsGiveTheStoredBoard) {
  SeedDraws(1);
  const std::vector<std::vector<torchfall::IntTwo>> shapes = {
      {{0, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  torchfall::BoardState board(7, 10);
  for (std::int32_t key = 0; key < 12; ++key) {
    // The shapes take turns by key: single, wide, tall, square. Key 11 is therefore a square, and
    // its table id is 12.
    const Placement placement =
        AddSoldierinMap(board, NodeWith(key, shapes[static_cast<std::size_t>(key) % shapes.size()], key + 1));
    EXPECT_TRUE(placement.Placed) << "entry " << key;
    ExpectSound(board, "after an entry");
  }
  for (const std::int32_t key : {2, 5}) {
    ASSERT_TRUE(torchfall::RemoveMap(board, key));
    torchfall::MapDown(board);
    ExpectSound(board, "after a removal");
  }
  // DrawBoard prints table ids, which are the key plus 1, so the removed keys 2 and 5 are the
  // missing 3 and 6. Empty cells may remain under an overhang: 12 rests on 9 in column 2, with
  // nothing below it in column 1 down to 10.
  EXPECT_EQ(torchfall::DrawBoard(board),
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". . . . . . .\n"
            ". 12 12 . . 11 .\n"
            ". 12 12 . . 11 .\n"
            ". . 9 . 8 8 7\n"
            ". . 5 . 8 8 7\n"
            ". . 2 2 . 4 4\n"
            "10 10 1 . . 4 4\n");
}
