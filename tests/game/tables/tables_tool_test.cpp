// Runs the torchfall-tables program on the game's table sources and on broken copies of them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/triggers/script_registry_catalogue.h"

using namespace torchfall;

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind: its exit code, or -1 if it could not be started or did
// not exit normally, and its standard output and error merged.
struct Run {
  int rc;
  std::string output;
};

// The arguments reach the shell unquoted, so a space separates them and paths passed here must not
// contain one. Error output is folded into the same pipe, so a test that compares the whole output
// also shows that nothing extra was reported.
Run Tool(const std::string& args) {
  const std::string command = std::string(TABLES_TOOL) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  // A line longer than the buffer arrives in several pieces, which the appending joins again.
  while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    out += buffer.data();
  }
  // A failed popen gives status -1, which does not count as a normal exit and so becomes rc -1.
  const int status = pipe != nullptr ? ::pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Binary mode keeps line ends as they are, which the exact comparisons with dumps rely on. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty cells in the middle are kept, so "a, tab, tab, b" gives three. An empty cell after the
// last tab is dropped, and an empty line gives no cells at all.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) {
    cells.push_back(cell);
  }
  return cells;
}

// The character column of `field`'s cell on the line that starts at `line_start`.
std::size_t ColumnOf(const std::string& text, std::size_t line_start, const std::string& field) {
  // Sums the width of the cells before the field, plus one for each tab, starting from column 1.
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so 火把 counts as 2 although
  // it takes 6 bytes. In a row of 1, 火把 and 5, the third cell starts at 1 + (1 + 1) + (2 + 1) = 6.
  // The row needs a cell for each header column before the field.
  const auto header = Cells(text.substr(0, text.find('\n')));
  const auto row = Cells(text.substr(line_start, text.find('\n', line_start) - line_start));
  std::size_t column = 1;
  for (std::size_t i = 0; i < header.size() && header[i] != field; ++i) {
    column += static_cast<std::size_t>(
                  std::count_if(row[i].begin(), row[i].end(), [](char ch) { return (ch & 0xC0) != 0x80; })) +
              1;
  }
  return column;
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the program is run on it. The folder must already exist.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Gives each test its own temporary folder, removed afterwards. Tests write there and leave the
// game's sources in source_ untouched.
class TablesTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/torchfall-tables-tool-XXXXXX";
    // mkdtemp replaces the X characters in the array itself, so the array must be writable and
    // dir_ is set from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    source_ = fs::path(TABLES_SOURCE_DIR);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A copy of the sources with the first `from` in `file` replaced by `to`.
  fs::path Broken(const std::string& file, const std::string& from, const std::string& to) {
    fs::path copy = dir_ / "src";
    // The copy has the same path on each call. Clearing it drops the previous change, so cases do
    // not pile up, and copying onto files left there would throw. A path returned earlier
    // therefore shows the latest change.
    fs::remove_all(copy);
    fs::copy(source_, copy);
    std::string text = Read(copy / file);
    const auto at = text.find(from);
    // ASSERT_NE cannot be used in a function that returns a value, so execution continues after a
    // miss. The test of at below then keeps replace from throwing on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
      text.replace(at, from.size(), to);
    }
    WriteText(copy / file, text);
    return copy;
  }

  fs::path dir_;
  fs::path source_;
};

}  // namespace

TEST_F(TablesTool, TheGamesSourcesPassTheCheck) {
  const auto run = Tool("check " + source_.string());
  EXPECT_EQ(run.rc, 0) << run.output;
  // Success is silent: the output must be empty as well as the exit code zero, so a mere warning
  // fails this test.
  EXPECT_EQ(run.output, "");
}

TEST_F(TablesTool, BrokenSourcesFailWithFileLineAndColumn) {
  // The place is worked out here from the sources, so the cases survive edits of the data: the
  // line of the change, the column (in characters) of the named field on that line and, for a
  // message that names its row, the row's key (the line's first cell).
  struct Case {
    const char* name;
    const char* file;
    // Both Broken and the loop below use the first match of from, so it must be specific enough to
    // hit the intended row first. A leading newline ties a key to the start of its line.
    std::string from, to;
    // The field whose cell gives the expected column. It can differ from the field the message
    // talks about: a trigger kind that needs more handler slots is placed at InterfaceType, while
    // the message begins with InterfaceAction.
    const char* field;
    std::string message;
    const char* key = nullptr;  // the key field, when the message starts with the row's key
  };
  // Each case makes one change, and elements and parameters in the messages count from one.
  // Turning 3|2|1|1 into 3|2|1 leaves 3 counts for 4 ids; changing OnClick to OnDrag asks for 3
  // handler slots where InterUseBox has 1; 2147483648 is one above the largest 32-bit integer.
  const std::vector<Case> cases = {
      {"unknown field", "NodeData.tsv", "NodePos", "NodePoz", "NodePos",
       "unknown field \"NodePoz\" of NodeData"},
      {"wrong type", "NodeData.tsv", "\n1\t", "\nx\t", "NodeId", "NodeId: \"x\" is not an integer"},
      {"wrong element type", "NodeData.tsv", "0,0|1,0\n", "0,0|1;0\n", "NodePos",
       "NodePos: element 2: \"1;0\" is not two integers X,Y"},
      {"duplicate key", "NodeData.tsv", "\n2\t", "\n1\t", "NodeId", "duplicate key NodeId 1"},
      {"level keys not 1 to N", "LevelData.tsv", "\n6\t", "\n9\t", "LevelId",
       "level keys must run from 1 to 6, not 9"},
      {"counts shorter than ids", "LevelData.tsv", "\t3|2|1|1\t", "\t3|2|1\t", "InsEnemyCount",
       "InsEnemyCount has 3 values, InsEnemyID 4"},
      {"drop qualities not five", "EnemyData.tsv", "0.85|0.15|0|0|0", "0.85|0.15", "DropWeaponQuality",
       "DropWeaponQuality needs one value per quality, five, not 2"},
      {"shape missing", "EnemyData.tsv", "False\t0\t16\t0\t8\t120\t1\t", "False\t0\t16\t0\t8\t120\t8\t",
       "NodeID", "NodeID 8 is not in the shape table"},
      {"shape too tall", "NodeData.tsv", "0,0|0,1\n", "0,0|0,2\n", "NodePos",
       "NodePos: element 2: row offset 2 is above 1, so the shape could never enter the board from the top",
       "NodeId"},
      {"shape of no cells", "NodeData.tsv", "\t0,0|0,1\n", "\t\n", "NodePos",
       "NodePos: a shape needs at least one cell", "NodeId"},
      {"unknown script", "PropData.tsv", "InterUseBox", "InterUseBoxes", "InterfaceAction",
       "InterfaceAction element 2: no behaviour script is named \"InterUseBoxes\"", "EnemyId"},
      {"unknown trigger kind", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|OnTap", "InterfaceType",
       "InterfaceType element 2: \"OnTap\" is not a trigger kind", "EnemyId"},
      {"kind without the slots", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|OnDrag", "InterfaceType",
       "InterfaceAction element 2: InterUseBox has 1 handler slots, OnDrag needs 3", "EnemyId"},
      {"script made for another kind", "WeaponData.tsv", "OnDrag|", "OnClick|", "InterfaceType",
       "InterfaceAction element 3: InterDragSynthesis serves only OnDrag, not OnClick", "WeaponId"},
      {"prop of another kind", "PropData.tsv", "\tProp\t", "\tBoss\t", "Node_Type",
       "Node_Type Boss does not belong in PropData"},
      {"range upside down", "WeaponData.tsv", "\t2,4\t", "\t4,2\t", "AtkRange",
       "AtkRange 4,2 has its lower bound above its upper bound"},
      {"parameter that does not parse", "PropData.tsv", "0.75,0.22,0.03,0,0", "0.75,0.22,lots,0,0",
       "InterfaceValue",
       "InterfaceValue element 4 (InterDropWeapon): parameter 3 \"lots\" is not a decimal number", "EnemyId"},
      // The scripts read decimals without an exponent and integers with at most one sign: the
      // check used to pass these, and the script then read 0.
      {"decimal parameter with an exponent", "PropData.tsv", "0.75,0.22,0.03,0,0", "0.75,0.22,3e-2,0,0",
       "InterfaceValue",
       "InterfaceValue element 4 (InterDropWeapon): parameter 3 \"3e-2\" is not a decimal number", "EnemyId"},
      {"integer parameter with two signs", "PropData.tsv", "UI/RetEntryParent|1|", "UI/RetEntryParent|+-1|",
       "InterfaceValue", "InterfaceValue element 2 (InterUseBox): parameter 1 \"+-1\" is not an integer",
       "EnemyId"},
      {"integer parameter too large", "PropData.tsv", "UI/RetEntryParent|1|", "UI/RetEntryParent|2147483648|",
       "InterfaceValue",
       "InterfaceValue element 2 (InterUseBox): parameter 1 \"2147483648\" is out of range (an integer from "
       "-2147483648 to 2147483647)",
       "EnemyId"},
      {"decimal parameter that is not finite", "PropData.tsv", "0.75,0.22,0.03,0,0", "0.75,0.22,nan,0,0",
       "InterfaceValue",
       "InterfaceValue element 4 (InterDropWeapon): parameter 3 \"nan\" is not a decimal number", "EnemyId"},
  };
  for (const auto& c : cases) {
    const std::string original = Read(source_ / c.file);
    const auto at = original.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    // When from starts with a newline, the match begins at the end of the previous line. Skipping
    // it puts the position on the changed line: for "\n2\t" it lands on the 2. Counting the
    // newlines before that point and adding one gives the line number.
    const auto first = original.find_first_not_of('\n', at);
    const auto line_start =
        original.rfind('\n', first) == std::string::npos ? 0 : original.rfind('\n', first) + 1;
    const std::size_t line =
        static_cast<std::size_t>(
            std::count(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(first), '\n')) +
        1;
    // Measured on the original, because the unknown field case rewrites the very header name that
    // is looked up. This holds as long as a change does not alter the width of a cell before the
    // named field.
    const std::size_t column = ColumnOf(original, line_start, c.field);
    const auto dir = Broken(c.file, c.from, c.to);
    const auto run = Tool("check " + dir.string());
    EXPECT_EQ(run.rc, 1) << c.name;
    const std::string key =
        Cells(original.substr(line_start, original.find('\n', line_start) - line_start)).front();
    const std::string row = c.key == nullptr ? "" : std::string(c.key) + " " + key + ", ";
    // The format is path:line:column, then the row's key if the case names one, as in "NodeId 3,
    // ", then the message. It is searched for in the output and not compared with the whole, so a
    // change that causes further reports still passes.
    const std::string expected = (dir / c.file).string() + ":" + std::to_string(line) + ":" +
                                 std::to_string(column) + ": " + row + c.message;
    EXPECT_NE(run.output.find(expected), std::string::npos) << c.name << "\nexpected " << expected << "\n"
                                                            << run.output;
  }
}

TEST_F(TablesTool, NoWeaponAtAQualityIsReportedAtThatQuality) {
  const fs::path copy = dir_ / "src";
  fs::copy(source_, copy);
  std::string text = Read(copy / "WeaponData.tsv");
  // Each matching weapon must move to the other quality, as a single one left would still be able
  // to drop. The search can restart from the beginning each time because the replacement does not
  // contain the pattern.
  for (auto at = text.find("\t普通\t1\t"); at != std::string::npos; at = text.find("\t普通\t1\t")) {
    text.replace(at, std::string("\t普通\t1\t").size(), "\t精良\t1\t");  // BaseQuality, then the factor
  }
  WriteText(copy / "WeaponData.tsv", text);
  const auto run = Tool("check " + copy.string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_NE(run.output.find((copy / "QualityData.tsv").string() + ":2:1: no weapon can drop at quality 普通"),
            std::string::npos)
      << run.output;
}

TEST_F(TablesTool, BuiltTablesDumpBackToTheSources) {
  const auto out = dir_ / "Binary";
  const auto build = Tool("build " + source_.string() + " " + out.string());
  ASSERT_EQ(build.rc, 0) << build.output;
  for (const auto& entry : fs::directory_iterator(source_)) {
    if (entry.path().extension() != ".tsv") {
      continue;
    }
    const auto name = entry.path().stem().string();
    const auto dump = Tool("dump " + (out / (name + ".bytes")).string());
    EXPECT_EQ(dump.rc, 0) << name;
    // The dump must equal the source byte for byte, so the sources have to stay in the exact form
    // the dump writes, including how numbers are spelled.
    EXPECT_EQ(dump.output, Read(entry.path())) << name;
  }
  const auto manifest = Tool("dump " + (out / "BinaryCon.bytes").string());
  EXPECT_NE(manifest.output.find("EnemyData\tEnemyDataContainer\n"), std::string::npos);
  // A persistent copy keeps its ".txt" name; the record comes from the stem or --record.
  fs::copy_file(out / "NodeData.bytes", dir_ / "NodeData.txt");
  EXPECT_EQ(Tool("dump " + (dir_ / "NodeData.txt").string()).output, Read(source_ / "NodeData.tsv"));
  fs::copy_file(out / "NodeData.bytes", dir_ / "copy.bin");
  // The stem "copy" names no record, so the program has to be told which one to decode with.
  EXPECT_EQ(Tool("dump " + (dir_ / "copy.bin").string() + " --record NodeData").output,
            Read(source_ / "NodeData.tsv"));
  const auto json = Tool("dump " + (dir_ / "copy.bin").string() + " --record NodeData --format json");
  EXPECT_NE(json.output.find("\"key\": \"NodeId\""), std::string::npos) << json.output;
}

// The duplicate key makes the build fail with the same exit code as the check, and no
// NodeData.bytes may be left that the game could load.
TEST_F(TablesTool, ABrokenSourceBuildsNothing) {
  const auto dir = Broken("NodeData.tsv", "\n2\t", "\n1\t");
  const auto out = dir_ / "Binary";
  EXPECT_EQ(Tool("build " + dir.string() + " " + out.string()).rc, 1);
  EXPECT_FALSE(fs::exists(out / "NodeData.bytes"));
}

TEST_F(TablesTool, DumpNamesTheFileAndPlaceOfACorruptTable) {
  // One row whose footprint promises two cells and holds one.
  WriteText(dir_ / "NodeData.txt",
            std::string("\x01\x00\x00\x00\x06\x00\x00\x00NodeId\x07\x00\x00\x00\x02\x00\x00\x00"
                        "\x00\x00\x00\x00\x00\x00\x00\x00",
                        30));
  // The file was written with an explicit length of 30, since a string taken from the literal
  // alone would end at its first zero byte. Header, id and count take 22 bytes, leaving 8 for two
  // pairs of 8 bytes each.
  const auto run = Tool("dump " + (dir_ / "NodeData.txt").string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_EQ(run.output, (dir_ / "NodeData.txt").string() +
                            ": row 1, field NodePos: count 2 needs at least 16 bytes, 8 left\n");
}

TEST_F(TablesTool, SettingsWriteThenRead) {
  const auto file = dir_ / "Setting" / "AudioSetting.txt";
  // The Setting folder does not exist yet, so a successful write also shows that the program
  // creates it.
  ASSERT_EQ(Tool("settings-write " + file.string() + " 0.75 0.5 0.3").rc, 0);
  const auto run = Tool("settings-read " + file.string());
  EXPECT_EQ(run.rc, 0);
  EXPECT_EQ(run.output, "GloBalAudio=0.75 BGMAudio=0.5 EffectAudio=0.3\n");
  // An argument that is not a number gives exit code 2, distinct from the 1 used for bad table
  // data. The read that follows shows that the earlier file survived the refused write.
  EXPECT_EQ(Tool("settings-write " + file.string() + " loud 0.5 0.3").rc, 2);
  EXPECT_EQ(Tool("settings-read " + file.string()).output, "GloBalAudio=0.75 BGMAudio=0.5 EffectAudio=0.3\n");
}

TEST_F(TablesTool, EveryBehaviourScriptIsNamedByTheGamesData) {
  std::string all;
  for (const char* file : {"EnemyData.tsv", "EntryData.tsv", "PropData.tsv", "WeaponData.tsv"}) {
    all += Read(source_ / file);
  }
  // Works from the catalogue to the data, the reverse of the check for unknown scripts: a script
  // that no table uses fails here.
  for (const std::string_view script : kScriptCatalogue) {
    const std::string name(script);
    // The four patterns are a name that is first, in the middle, last or alone in a list cell.
    // Requiring a separator on both sides keeps InterUseBox from matching inside a longer name
    // such as InterUseBoxes. A cell at the very start or end of a line has no tab there and would
    // not match.
    const bool named =
        all.find("\t" + name + "|") != std::string::npos || all.find("|" + name + "|") != std::string::npos ||
        all.find("|" + name + "\t") != std::string::npos || all.find("\t" + name + "\t") != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
}
