/*
 * Checks the board grid, the checker that lists breaks of the grid's rules, and the reading and
 * drawing of boards as text. Most boards come from a drawing read by Fixture; the break cases then
 * damage such a board by hand and look for the expected line among the reported problems. The text
 * tests go both ways: nodes placed by hand are drawn, and drawings are read back into nodes. Cells
 * count x from the left and y from the bottom, while a drawing lists the top row first.
 */
#include "game/battle/rules/board_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/board_fixture.h"
#include "game/battle/rules/board_text.h"

using namespace torchfall;

namespace {

// Looks for a fragment in the whole list, because one damage can break the rule in several cells
// and give more than one line.
bool AnyContains(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::ranges::any_of(
      lines, [&fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

// A 4 x 3 grid. Nodes are read from the bottom row up, so a is node 0 on (0,0) and (1,0), and b is
// node 1, anchored at (2,0), with (1,1) and (2,1) above. The break cases depend on these keys and
// cells.
constexpr std::string_view kSoundBoard = R"(
  . . . .
  . b b .
  a a b .
)";

}  // namespace

TEST(BoardState, GetBattleNodeAnswersNullOutsideTheGrid) {
  const BoardState board(7, 10);
  struct Case {
    const char* name;
    std::int32_t x, y;
    bool inside;
  };
  // Inside means x from 0 to 6 and y from 0 to 9, so the sizes themselves, 7 and 10, are already
  // one past the edge.
  const std::vector<Case> cases = {
      {"column -1", -1, 0, false},    {"column MapSizeX", 7, 0, false}, {"row -1", 0, -1, false},
      {"row MapSizeY", 0, 10, false}, {"bottom left", 0, 0, true},      {"top right", 6, 9, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(board.GetBattleNode(c.x, c.y) != nullptr, c.inside) << c.name;
  }
}

// A negative size ends as no cells and a huge one is cut to kMaxMapSize; 2^30 x 2^30 cells would
// neither fit an int nor memory.
TEST(BoardState, BadSizesGiveASmallerBoardNotAHugeOne) {
  EXPECT_EQ(torchfall::BoardState(-3, 10).NodeMapData.size(), 0u);
  const BoardState huge(1 << 30, 1 << 30);
  EXPECT_EQ(huge.MapSizeX, BoardState::kMaxMapSize);
  EXPECT_EQ(huge.MapSizeY, BoardState::kMaxMapSize);
}

TEST(BoardInvariant, ASoundBoardHasNoProblems) {
  EXPECT_TRUE(torchfall::CheckBoardInvariant(Fixture(kSoundBoard).Board).empty());
  // A new board without nodes must be sound too, so its cells have to start out free and naming no
  // node.
  EXPECT_TRUE(torchfall::CheckBoardInvariant(torchfall::BoardState(7, 10)).empty());
}

TEST(BoardInvariant, EveryBreakOfTheGridIsReported) {
  struct Case {
    const char* name;
    std::function<void(torchfall::BoardState&)> breakIt;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a Blocked cell that no node covers",
       [](BoardState& b) { b.GetBattleNode(3, 2)->m_state = NodeBaseState::Blocked; },
       "cell (3,2) is Blocked but no node covers it"},
      {"a covered cell left Empty",
       [](BoardState& b) { b.GetBattleNode(0, 0)->m_state = NodeBaseState::Empty; },
       "cell (0,0) is covered by node 0 but not Blocked"},
      {"a covered cell naming another node", [](BoardState& b) { b.GetBattleNode(1, 0)->NodeKey = 1; },
       "cell (1,0) names node 1 but node 0 covers it"},
      {"a free cell naming a node", [](BoardState& b) { b.GetBattleNode(3, 0)->NodeKey = 1; },
       "cell (3,0) is free but names node 1"},
      {"a node reaching out of the grid", [](BoardState& b) { b.m_Nodes[0].nodepos.emplace_back(-1, 0); },
       "node 0 covers (-1,0), outside the 4 x 3 grid"},
      {"a node whose offset overflows its anchor (a damaged saved run)",
       [](BoardState& b) {
         // Anchor plus offset is 4,000,000,000, above the 32-bit maximum of 2,147,483,647. The
         // exact numbers in the expected line appear only if the checker adds in a wider type.
         b.m_Nodes[0].CurrentNodePos = {2'000'000'000, -2'000'000'000};
         b.m_Nodes[0].nodepos.emplace_back(2'000'000'000, -2'000'000'000);
       },
       "node 0 covers (4000000000,-4000000000), outside the 4 x 3 grid"},
      {"two nodes on one cell", [](BoardState& b) { b.m_Nodes[1].nodepos.emplace_back(-1, 0); },
       "cell (1,0) is covered by nodes 0 and 1"},
      {"one key twice", [](BoardState& b) { b.m_Nodes.push_back(b.m_Nodes[0]); },
       "node 0 is on the board twice"},
      {"a node without cells",
       [](BoardState& b) {
         b.m_Nodes.push_back(torchfall::BoardNode{5, 0, {}, {}});
       },
       "node 5 has no cells"},
      {"a grid with cells missing", [](BoardState& b) { b.NodeMapData.pop_back(); },
       "the grid holds 11 cells, a 4 x 3 board has 12"},
      {"a node that left without freeing its cells",
       [](BoardState& b) { b.m_Nodes.erase(b.m_Nodes.begin()); },
       "cell (0,0) is Blocked but no node covers it"},
  };
  for (const Case& c : cases) {
    // Read anew for each case, so the damage of one case cannot show up in the next.
    torchfall::BoardState board = Fixture(kSoundBoard).Board;
    c.breakIt(board);
    const std::vector<std::string> problems = torchfall::CheckBoardInvariant(board);
    EXPECT_TRUE(AnyContains(problems, c.expected))
        << c.name << ": expected \"" << c.expected << "\", got " << testing::PrintToString(problems);
  }
}

TEST(BoardText, DrawsTheTopRowFirstWithTableIds) {
  torchfall::BoardState board(3, 2);
  board.m_Nodes.push_back(torchfall::BoardNode{4, 1001, {{0, 0}, {0, 1}}, {0, 0}});
  board.m_Nodes.push_back(torchfall::BoardNode{9, 7, {{0, 0}}, {2, 0}});
  for (const BoardNode& node : board.m_Nodes) {
    for (const IntTwo offset : node.nodepos) {
      // Putting a node into m_Nodes does not touch the grid, so each covered cell, anchor plus
      // offset, is marked by hand.
      BoardCell* cell =
          board.GetBattleNode(node.CurrentNodePos.X + offset.X, node.CurrentNodePos.Y + offset.Y);
      cell->m_state = NodeBaseState::Blocked;
      cell->NodeKey = node.Key;
    }
  }
  EXPECT_EQ(torchfall::DrawBoard(board), "1001 . .\n1001 . 7\n");
  // A token given for key 9 replaces its table id 7; node 4 has no token and is still drawn as
  // 1001.
  EXPECT_EQ(torchfall::DrawBoard(board, {{9, "x"}}), "1001 . .\n1001 . x\n");
}

TEST(BoardText, ReadsNodesFromTheBottomRowUp) {
  const BoardText board = Fixture(R"(
    . 12 12
    a a 12
  )");
  ASSERT_EQ(board.Board.m_Nodes.size(), 2u);
  const BoardNode& a = board.Board.m_Nodes[0];
  EXPECT_EQ(a.CurrentNodePos, torchfall::IntTwo(0, 0));
  EXPECT_EQ(a.nodepos, (std::vector<torchfall::IntTwo>{{0, 0}, {1, 0}}));
  EXPECT_EQ(a.TableId, 0);
  // The anchor is the first cell met, going up from the bottom row and from left to right: (2,0).
  // The top cells (1,1) and (2,1) become the offsets (-1,1) and (0,1).
  const BoardNode& twelve = board.Board.m_Nodes[1];
  EXPECT_EQ(twelve.TableId, 12);
  EXPECT_EQ(twelve.CurrentNodePos, torchfall::IntTwo(2, 0));
  EXPECT_EQ(twelve.nodepos, (std::vector<torchfall::IntTwo>{{0, 0}, {-1, 1}, {0, 1}}));
  ExpectSound(board.Board, "fixture");
  EXPECT_EQ(Draw(board), ". 12 12\na a 12\n");
}

TEST(BoardText, BadDrawingsNameTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no rows", "\n  \n", "board text: no rows"},
      {"a short row", ". . .\n. .\n", "board text line 2: 2 cells, but line 1 has 3"},
      {"a long row after a blank line", "a .\n\n. . .\n", "board text line 3: 3 cells, but line 1 has 2"},
  };
  for (const Case& c : cases) {
    const BoardText board = BoardFromText(c.text);
    EXPECT_EQ(board.Error, c.expected) << c.name;
    EXPECT_TRUE(board.Board.m_Nodes.empty()) << c.name;
  }
  // 1025 free cells in one row, the smallest width above the limit of 1024.
  std::string wide;
  for (int i = 0; i < 1025; ++i) {
    wide += ". ";
  }
  EXPECT_EQ(torchfall::BoardFromText(wide).Error,
            "board text line 1: 1025 cells, more than the 1024 a board may have");
}
