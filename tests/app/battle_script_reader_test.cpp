// The battle script's reader: every line is a command, nothing, or one `line N: ...` error,
// decided before the game sees it.

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/battle_runner.h"

namespace app {
namespace {

// The whole command is compared, so fields a verb does not use must be left at the values the
// cases give: no numbers, 0 seconds, an empty path.
struct GoodLine {
  const char* name;
  std::string text;
  PlayCommand expected;
};

TEST(BattleScriptReader, GoodLinesGiveTheirCommand) {
  // The cases pin both upper limits as allowed, 1000000 for a whole number and 3600 for seconds.
  // They also show that hold's third argument lands in the seconds, apart from the two cell
  // numbers, and that a comment may start right after a digit.
  const std::vector<GoodLine> cases = {
      {"start", "start", {PlayVerb::Start, {}, 0, ""}},
      {"board", "board", {PlayVerb::Board, {}, 0, ""}},
      {"place", "place 7 3 9", {PlayVerb::Place, {7, 3, 9}, 0, ""}},
      {"tabs and runs of spaces", "\tplace   7\t3  9  ", {PlayVerb::Place, {7, 3, 9}, 0, ""}},
      {"a carriage return left by another system", "tap 0 0\r", {PlayVerb::Tap, {0, 0}, 0, ""}},
      {"a comment after the command", "tap 6 9 # the top right", {PlayVerb::Tap, {6, 9}, 0, ""}},
      {"a comment right after a number", "tap 6 9#x", {PlayVerb::Tap, {6, 9}, 0, ""}},
      {"hold in whole seconds", "hold 1 2 3", {PlayVerb::Hold, {1, 2}, 3, ""}},
      {"hold in fractions", "hold 1 2 0.5", {PlayVerb::Hold, {1, 2}, 0.5, ""}},
      {"drag", "drag 0 1 2 3", {PlayVerb::Drag, {0, 1, 2, 3}, 0, ""}},
      {"advance none", "advance 0", {PlayVerb::Advance, {}, 0, ""}},
      {"advance the longest", "advance 3600", {PlayVerb::Advance, {}, 3600, ""}},
      {"the largest number", "node 1000000 0", {PlayVerb::Node, {1000000, 0}, 0, ""}},
      {"leading zeros", "node 007 0", {PlayVerb::Node, {7, 0}, 0, ""}},
      {"screenshot", "screenshot out/a.png", {PlayVerb::Screenshot, {}, 0, "out/a.png"}},
      {"stats player fire gameover", "gameover", {PlayVerb::Gameover, {}, 0, ""}},
  };
  for (const GoodLine& c : cases) {
    // The line number matters only in error messages, so any value would do for lines that are
    // good.
    const PlayLine line = ParsePlayLine(c.text, 4);
    EXPECT_EQ(line.error, "") << c.name;
    // Must be an ASSERT, because the next line dereferences the optional. It ends the whole test,
    // so later cases do not run after such a failure.
    ASSERT_TRUE(line.command.has_value()) << c.name;
    EXPECT_EQ(*line.command, c.expected) << c.name;
  }
}

TEST(BattleScriptReader, BlankLinesAndCommentsAreNothing) {
  // The third outcome besides a command and an error: both are empty. "#start" shows that a known
  // command's name straight after the mark is still a comment.
  for (const char* text : {"", "   ", "\t\r", "# a scenario", "   # indented", "#start"}) {
    const PlayLine line = ParsePlayLine(text, 1);
    EXPECT_FALSE(line.command.has_value()) << '"' << text << '"';
    EXPECT_EQ(line.error, "") << '"' << text << '"';
  }
}

// `text` is a std::string so that a case can be built by an expression, as the overlong line is.
struct BadLine {
  const char* name;
  std::string text;
  std::string error;
};

TEST(BattleScriptReader, BadLinesSayWhichLineAndWhy) {
  const std::vector<BadLine> cases = {
      {"unknown command", "jump 1 2", "line 12: unknown command \"jump\""},
      {"commands are lower case", "Start", "line 12: unknown command \"Start\""},
      {"missing arguments", "place 7 3", "line 12: place takes 3 arguments (place ID C R), not 2"},
      {"extra token", "board 1", "line 12: board takes 0 arguments (board), not 1"},
      {"extra token after a cell", "tap 1 2 3", "line 12: tap takes 2 arguments (tap C R), not 3"},
      {"a negative cell", "tap -1 2",
       "line 12: tap: \"-1\" is not a cell coordinate (a whole number from 0 to 1000000; usage: tap C R)"},
      {"a plus sign", "tap +1 2",
       "line 12: tap: \"+1\" is not a cell coordinate (a whole number from 0 to 1000000; usage: tap C R)"},
      {"a fraction for a cell", "node 1.5 2",
       "line 12: node: \"1.5\" is not a cell coordinate (a whole number from 0 to 1000000; usage: node C R)"},
      {"a number just too big", "node 1000001 0",
       "line 12: node: \"1000001\" is not a cell coordinate (a whole number from 0 to 1000000; usage: node C "
       "R)"},
      {"a huge number", "place 99999999999999999999999 0 0",
       "line 12: place: \"99999999999999999999999\" is not a node id (a whole number from 0 to 1000000; "
       "usage: "
       "place ID C R)"},
      {"2^31", "place 2147483648 0 0",
       "line 12: place: \"2147483648\" is not a node id (a whole number from 0 to 1000000; usage: place ID C "
       "R)"},
      {"a word for a number", "tap one 2",
       "line 12: tap: \"one\" is not a cell coordinate (a whole number from 0 to 1000000; usage: tap C R)"},
      {"negative seconds", "advance -1",
       "line 12: advance: \"-1\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"seconds beyond an hour", "advance 3600.5",
       "line 12: advance: \"3600.5\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"huge seconds", "advance 1e400",
       "line 12: advance: \"1e400\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"not a number of seconds", "hold 1 1 nan",
       "line 12: hold: \"nan\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"infinite seconds", "advance inf",
       "line 12: advance: \"inf\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"a bare point", "advance .",
       "line 12: advance: \".\" is not a number of seconds (from 0 to 3600, as 2 or 0.5)"},
      {"a screenshot without a path", "screenshot",
       "line 12: screenshot takes 1 argument (screenshot PATH), not 0"},
      {"a line too long", "tap 1 2" + std::string(5000, ' '), "line 12: longer than 4096 characters"},
      // What cannot be seen in the message is written out, so the player finds it in the file.
      {"a byte-order mark before the command", "\xEF\xBB\xBFstart",
       R"(line 12: unknown command "\uFEFFstart")"},
      {"a NUL inside the command", std::string("sta\0rt", 6), R"(line 12: unknown command "sta\0rt")"},
      {"a NUL in an argument", std::string("tap 1\0 2", 8),
       R"(line 12: tap: "1\0" is not a cell coordinate (a whole number from 0 to 1000000; usage: tap C R))"},
      {"control bytes and a quote",
       "st\x01"
       "a\x7F\"rt",
       R"(line 12: unknown command "st\x01a\x7F\"rt")"},
      {"bytes that are not UTF-8", "\xFF\xC3start\xE4\xB8",
       R"(line 12: unknown command "\xFF\xC3start\xE4\xB8")"},
      {"Chinese stays as it is", "开始", R"(line 12: unknown command "开始")"},
  };
  for (const BadLine& c : cases) {
    const PlayLine line = ParsePlayLine(c.text, 12);
    EXPECT_FALSE(line.command.has_value()) << c.name;
    EXPECT_EQ(line.error, c.error) << c.name;
  }
}

// A script of blank lines passes 2^31 of them in a couple of gigabytes; the line still says
// where it is.
TEST(BattleScriptReader, ALineNumberPast2To31IsNamedAsItIs) {
  EXPECT_EQ(ParsePlayLine("jump", 3'000'000'000).error, "line 3000000000: unknown command \"jump\"");
}

struct ScriptText {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(BattleScriptReader, ReadsAScriptLineByLine) {
  const std::string longest(kLongestPlayLine, 'x');
  const std::vector<ScriptText> cases = {
      {"nothing", "", {}},
      {"a last line without newline", "start\nboard", {"start", "board"}},
      {"a last newline adds no line", "start\n", {"start"}},
      {"blank lines count", "\n\nstart\n", {"", "", "start"}},
      {"a carriage return stays for the parser", "start\r\n", {"start\r"}},
      {"the longest line", longest + "\nboard", {longest, "board"}},
      // The rest of a line too long is never read: the parser refuses it and the script ends.
      {"a line too long", longest + "yz\nboard", {longest + "y", "z", "board"}},
  };
  for (const ScriptText& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::string> lines;
    std::string text;
    while (ReadPlayLine(in, text)) {
      lines.push_back(text);
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// Characters without end and without a newline, as /dev/zero gives.
class EndlessText : public std::streambuf {
 public:
  std::size_t handed_out = 0;

 protected:
  int_type underflow() override {
    setg(buffer_, buffer_, buffer_ + sizeof buffer_);
    handed_out += sizeof buffer_;
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  char buffer_[256] = {};
};

TEST(BattleScriptReader, AFileWithoutNewlinesIsReadOnlyAsFarAsTheLongestLine) {
  EndlessText endless;
  std::istream in(&endless);
  std::string text;
  ASSERT_TRUE(ReadPlayLine(in, text));
  EXPECT_EQ(text.size(), kLongestPlayLine + 1);
  EXPECT_LE(endless.handed_out, kLongestPlayLine + 512);
  EXPECT_EQ(ParsePlayLine(text, 1).error, "line 1: longer than 4096 characters");
}

}  // namespace
}  // namespace app
