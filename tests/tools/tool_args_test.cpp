// The command line of torchfall-tables: each wrong line gets one line saying what is wrong.

#include "tools/tool_args.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace torchfall;

namespace {

// Tests the command-line parser alone, by giving tool_args::Parse lists of words without starting
// the program. Words turns C strings into string views; the views point at string literals, so
// they stay valid after the temporary vector is gone. One test covers lines that parse, one the
// exact error texts, and one the cases where help or version replaces the command.
std::vector<std::string_view> Words(const std::vector<const char*>& words) {
  return {words.begin(), words.end()};
}

TEST(ToolArgs, GoodLinesGiveTheCommandOperandsAndOptions) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    std::string command;
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> options;
  };
  // Options are stored without their dashes and may stand before or after the operands. The value
  // starts after the first "=", so --record=a=b gives "a=b", and --record= gives an empty value
  // that is still present in the map. A word such as -.5 starts with a dash but reads as a number,
  // so it stays an operand.
  const std::vector<Case> cases = {
      {"operands only", {"build", "src", "out"}, "build", {"src", "out"}, {}},
      {"option with a separate value",
       {"check", "src", "--assets", "a"},
       "check",
       {"src"},
       {{"assets", "a"}}},
      {"option with =value", {"check", "--assets=a", "src"}, "check", {"src"}, {{"assets", "a"}}},
      {"empty =value", {"dump", "f", "--record="}, "dump", {"f"}, {{"record", ""}}},
      {"value holding =", {"dump", "f", "--record=a=b"}, "dump", {"f"}, {{"record", "a=b"}}},
      {"-- lets an operand start with dashes",
       {"check", "--", "--odd-folder"},
       "check",
       {"--odd-folder"},
       {}},
      {"negative number is an operand",
       {"settings-write", "f", "-0.5", "-.5", "1"},
       "settings-write",
       {"f", "-0.5", "-.5", "1"},
       {}},
  };
  for (const Case& c : cases) {
    const auto parsed = tool_args::Parse(Words(c.args));
    EXPECT_EQ(parsed.error, "") << c.name;
    EXPECT_EQ(parsed.action, tool_args::Parsed::Action::Run) << c.name;
    EXPECT_EQ(parsed.command, c.command) << c.name;
    EXPECT_EQ(parsed.operands, c.operands) << c.name;
    EXPECT_EQ(parsed.options, c.options) << c.name;
  }
}

TEST(ToolArgs, WrongLinesSayWhatIsWrongInOneLine) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    std::string error;
  };
  // These texts lack the "torchfall-tables: " that the program prints in front. An option written
  // as --asset=x is named without its value, so both spellings give the same message. Giving
  // --format once with a space and once with "=" still counts as twice. The "--" itself is no
  // operand: in the last case "b" is refused because "a" already filled the only place.
  const std::vector<Case> cases = {
      {"nothing", {}, "no command given (one of build, check, dump, settings-read, settings-write)"},
      {"misspelt command",
       {"chek", "src"},
       "unknown command \"chek\" (the commands are build, check, dump, settings-read, settings-write)"},
      {"option before the command",
       {"--assets", "a"},
       "unknown option --assets before the command (the commands are build, check, dump, settings-read, "
       "settings-write)"},
      {"missing operand", {"build", "src"}, "build: missing OUT_DIR"},
      {"missing every operand", {"settings-write"}, "settings-write: missing FILE, GLOBAL, BGM, EFFECT"},
      {"one operand too many", {"check", "a", "b"}, "check: unexpected argument \"b\" (it takes SRC_DIR)"},
      {"misspelt option",
       {"check", "a", "--asset", "x"},
       "check: unknown option --asset (it takes --assets)"},
      {"misspelt option with =value",
       {"check", "a", "--asset=x"},
       "check: unknown option --asset (it takes --assets)"},
      {"option of a command without options",
       {"build", "a", "b", "--force"},
       "build: unknown option --force (it takes none)"},
      {"single-dash option",
       {"dump", "f", "-r", "x"},
       "dump: unknown option -r (it takes --format, --record)"},
      {"option without its value", {"dump", "f", "--format"}, "dump: --format needs a value"},
      {"option twice", {"dump", "f", "--format", "tsv", "--format=json"}, "dump: --format is given twice"},
      {"extra operand after --",
       {"settings-read", "a", "--", "b"},
       "settings-read: unexpected argument \"b\" (it takes FILE)"},
  };
  for (const Case& c : cases) {
    const auto parsed = tool_args::Parse(Words(c.args));
    EXPECT_EQ(parsed.error, c.error) << c.name;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(ToolArgs, HelpAndVersionWinAnywhereBeforeTheEndOfOptions) {
  struct Case {
    const char* name;
    std::vector<const char*> args;
    tool_args::Parsed::Action action;
  };
  // Help is found even when the command is unknown or its operands are missing, so a user with a
  // wrong line can still ask for it. After "--" the same word is plain text: it becomes the folder
  // operand of check, the line is complete and the action is Run.
  const std::vector<Case> cases = {
      {"--help alone", {"--help"}, tool_args::Parsed::Action::Help},
      {"-h alone", {"-h"}, tool_args::Parsed::Action::Help},
      {"help of a command", {"check", "--help"}, tool_args::Parsed::Action::Help},
      {"help on a wrong line", {"chek", "--help"}, tool_args::Parsed::Action::Help},
      {"--version", {"--version"}, tool_args::Parsed::Action::Version},
      {"--help after -- is a folder name", {"check", "--", "--help"}, tool_args::Parsed::Action::Run},
  };
  for (const Case& c : cases) {
    // Only the action is compared, so these cases say nothing about what the error field holds
    // when help wins over a wrong line.
    EXPECT_EQ(tool_args::Parse(Words(c.args)).action, c.action) << c.name;
  }
}

}  // namespace
