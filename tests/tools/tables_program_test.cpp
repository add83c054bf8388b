// torchfall-tables as a user runs it: what goes to standard output and standard error, the exit
// status, and the table sources a designer's tools save.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the real torchfall-tables program through the shell and checks its exit status, both output
// streams and the files it writes. The fixture gives each test a scratch directory and removes it
// afterwards. Tests call Tool with a command line and compare the Outcome; those that need a
// faulty source first get an altered copy of the shipped folder from Broken. Expected line numbers
// are looked up in the source text with LineOf, so adding rows to a shipped table does not break
// them.
struct Outcome {
  int rc;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons below rely on. A
// file that cannot be opened gives an empty string.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Gives the line number, from 1, of the first place where piece occurs. A piece may start with a
// newline to tie it to the start of a row; that newline is skipped before counting. In "a\n1001\t"
// the piece "\n1001\t" is found at offset 1, the count runs up to offset 2 and sees one newline,
// so the answer is 2.
std::size_t LineOf(const std::string& text, const std::string& piece) {
  const auto at = text.find(piece);
  EXPECT_NE(at, std::string::npos) << piece;
  return static_cast<std::size_t>(
             std::count(text.begin(),
                        text.begin() + static_cast<std::ptrdiff_t>(text.find_first_not_of('\n', at)), '\n')) +
         1;
}

class TablesProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/torchfall-tables-program-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The shell splits args into words, so a path with a space in it would arrive as two arguments.
  // Standard output comes back through the pipe, while standard error goes to a file in the
  // scratch directory, which keeps the two apart. The next call overwrites that file, so its text
  // is copied into the Outcome.
  Outcome Tool(const std::string& args) const {
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string(TABLES_TOOL) + " " + args + " 2>" + err.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in several pieces, and appending them joins it again.
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
      out += buffer.data();
    }
    // pclose waits for the command to end, so it has to come before Read(err); otherwise the error
    // text could still be incomplete.
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    // A failed popen or an abnormal end becomes -1, which matches none of the statuses 0, 1 and 2
    // that the tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, Read(err)};
  }

  // A copy of the shipped sources with the first `from` in `file` replaced by `to`.
  fs::path Broken(const std::string& file, const std::string& from, const std::string& to) const {
    fs::path copy = dir_ / "src";
    // Tests call this in a loop, and the path is the same each time. Without the removal fs::copy
    // would throw on files that already exist, and an earlier change could stay in place. A path
    // returned by an earlier call therefore now shows the newest copy.
    fs::remove_all(copy);
    fs::copy(TABLES_SOURCE_DIR, copy);
    std::string text = Read(copy / file);
    const auto at = text.find(from);
    // ASSERT cannot be used in a function that returns a value. EXPECT marks the test as failed
    // when the shipped table no longer holds the text, and the copy is then written back
    // unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
      text.replace(at, from.size(), to);
    }
    WriteText(copy / file, text);
    return copy;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(TablesProgram, HelpAndVersionGoToStandardOutput) {
  for (const char* args : {"--help", "-h", "check --help", "--version"}) {
    const Outcome run = Tool(args);
    EXPECT_EQ(run.rc, 0) << args;
    EXPECT_EQ(run.err, "") << args;
    EXPECT_FALSE(run.out.empty()) << args;
  }
  EXPECT_NE(Tool("--help").out.find("torchfall-tables settings-write FILE GLOBAL BGM EFFECT"),
            std::string::npos);
  EXPECT_TRUE(Tool("--version").out.starts_with("torchfall-tables "));
}

TEST_F(TablesProgram, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    const char* name;
    std::string args;
    std::string starts;  // the start of the one line on standard error
  };
  const std::vector<Case> cases = {
      {"no command", "", "torchfall-tables: no command given"},
      {"unknown command", "chek x", "torchfall-tables: unknown command \"chek\""},
      {"missing operand", "build x", "torchfall-tables: build: missing OUT_DIR"},
      {"unknown option", "check x --asset y",
       "torchfall-tables: check: unknown option --asset (it takes --assets)"},
      {"option without value", "dump x --record", "torchfall-tables: dump: --record needs a value"},
      {"format neither tsv nor json", "dump x --format=xml",
       "torchfall-tables: dump: --format is tsv or json"},
  };
  // Status 2 stands for a wrong command line, while faults in the tables themselves give 1 in the
  // tests below. Exactly one newline means the message is a finished line with no usage text after
  // it.
  for (const Case& c : cases) {
    const Outcome run = Tool(c.args);
    EXPECT_EQ(run.rc, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_TRUE(run.err.starts_with(c.starts)) << c.name << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
  }
}

TEST_F(TablesProgram, OptionValuesMayFollowAnEqualsSign) {
  // The two spellings are compared with each other and not with a fixed result, because the
  // shipped tables still name assets that are being made and the check may report them.
  const Outcome spaced = Tool(std::string("check ") + TABLES_SOURCE_DIR + " --assets " + TABLES_ASSET_DIR);
  const Outcome joined = Tool(std::string("check ") + TABLES_SOURCE_DIR + " --assets=" + TABLES_ASSET_DIR);
  EXPECT_EQ(joined.rc, spaced.rc);
  EXPECT_EQ(joined.err, spaced.err);
}

TEST_F(TablesProgram, SettingsWriteRefusesVolumesOutsideZeroToOneAndKeepsTheStoredOnes) {
  const fs::path file = dir_ / "AudioSetting.txt";
  // Valid volumes are stored first, so that a refused write has something to damage. After each
  // refusal the file must still hold the same bytes.
  ASSERT_EQ(Tool("settings-write " + file.string() + " 0.75 0.5 0.3").rc, 0);
  const std::string stored = Read(file);
  struct Case {
    const char* name;
    std::string volumes;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"not a number", "0.5 nan 0.5", "BGM \"nan\" is not a volume (a decimal from 0 to 1)"},
      {"infinity", "inf 0.5 0.5", "GLOBAL \"inf\" is not a volume (a decimal from 0 to 1)"},
      {"negative infinity", "0.5 0.5 -inf", "EFFECT \"-inf\" is not a volume (a decimal from 0 to 1)"},
      {"below zero", "-0.1 0.5 0.5", "GLOBAL \"-0.1\" is not a volume (a decimal from 0 to 1)"},
      {"above one", "0.5 1.5 0.5", "BGM \"1.5\" is not a volume (a decimal from 0 to 1)"},
      {"too large for a float", "0.5 0.5 1e40", "EFFECT \"1e40\" is not a volume (a decimal from 0 to 1)"},
      {"a word", "loud 0.5 0.5", "GLOBAL \"loud\" is not a volume (a decimal from 0 to 1)"},
  };
  for (const Case& c : cases) {
    // The "--" ends the options, so a value such as -inf is taken as an operand and reaches the
    // volume check instead of being refused as an unknown option.
    const Outcome run = Tool("settings-write " + file.string() + " -- " + c.volumes);
    EXPECT_EQ(run.rc, 2) << c.name;
    EXPECT_EQ(run.err, "torchfall-tables: settings-write: " + c.error + "\n") << c.name;
    EXPECT_EQ(Read(file), stored) << c.name;
  }
  // Both ends of the range are allowed. Negative zero equals zero, so it passes too, and its sign
  // survives the round trip. It needs no "--" because a negative number counts as an operand.
  ASSERT_EQ(Tool("settings-write " + file.string() + " 0 1 -0").rc, 0);
  EXPECT_EQ(Tool("settings-read " + file.string()).out, "GloBalAudio=0 BGMAudio=1 EffectAudio=-0\n");
}

TEST_F(TablesProgram, ASourceThatIsNotUtf8BuildsNothingAndNamesThePlace) {
  // The new name starts at column 3, after a one-digit id and a tab. "Held" fills columns 3 to 6,
  // which puts the bad byte at column 7.
  const fs::path src = Broken("PlayerData.tsv", "勇者", "Held\xE9");
  const std::string text = Read(src / "PlayerData.tsv");
  const Outcome run = Tool("build " + src.string() + " " + (dir_ / "Binary").string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_EQ(run.err, (src / "PlayerData.tsv").string() + ":" + std::to_string(LineOf(text, "\xE9")) +
                         ":7: the file is not UTF-8: byte 0xE9 starts no character; save it as UTF-8\n");
  EXPECT_FALSE(fs::exists(dir_ / "Binary" / "PlayerData.bytes"));
}

// A binary table from a player's folder may hold any bytes in its texts; JSON cannot carry
// them, and the tool used to abort on an uncaught exception from the JSON writer.
TEST_F(TablesProgram, ADumpAsJsonOfATextThatIsNotUtf8NamesTheRowAndField) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;  // its first byte is overwritten with 0xFF
    std::string error;
  };
  const fs::path binary = dir_ / "Binary";
  ASSERT_EQ(Tool(std::string("build ") + TABLES_SOURCE_DIR + " " + binary.string()).rc, 0);
  const std::vector<Case> cases = {
      {"a record's text", "PlayerData.bytes", "勇者",
       ": row 1, field PlayerName: the text is not UTF-8 (byte 0xFF at offset 0); --format tsv prints it\n"},
      {"the manifest's record name", "BinaryCon.bytes", "EnemyData",
       ": entry 1: the text is not UTF-8 (byte 0xFF at offset 0); --format tsv prints it\n"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.file;
    std::string bytes = Read(binary / c.file);
    const auto at = bytes.find(c.text);
    ASSERT_NE(at, std::string::npos) << c.name;
    // 0xFF cannot occur in UTF-8. Overwriting one byte, not inserting one, keeps the file size and
    // the position of everything after it, so only the text itself is spoilt.
    bytes[at] = '\xFF';
    WriteText(file, bytes);
    const Outcome run = Tool("dump --format json " + file.string());
    EXPECT_EQ(run.rc, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, file.string() + c.error) << c.name;
    // The same damaged file still dumps in the default format, so the refusal belongs to JSON
    // alone and the advice in the message works.
    EXPECT_EQ(Tool("dump " + file.string()).rc, 0) << c.name;
  }
}

TEST_F(TablesProgram, SourcesSavedWithAByteOrderMarkBuildTheSameTables) {
  const fs::path src = dir_ / "src";
  fs::copy(TABLES_SOURCE_DIR, src);
  for (const auto& entry : fs::directory_iterator(src)) {
    if (entry.path().extension() == ".tsv") {
      WriteText(entry.path(), "\xEF\xBB\xBF" + Read(entry.path()));
    }
  }
  ASSERT_EQ(Tool("build " + src.string() + " " + (dir_ / "with").string()).rc, 0);
  ASSERT_EQ(Tool(std::string("build ") + TABLES_SOURCE_DIR + " " + (dir_ / "without").string()).rc, 0);
  for (const auto& entry : fs::directory_iterator(dir_ / "without")) {
    // A table missing from the "with" folder reads as empty text and so differs from a built one
    // that has content.
    EXPECT_EQ(Read(entry.path()), Read(dir_ / "with" / entry.path().filename())) << entry.path().filename();
  }
}

TEST_F(TablesProgram, MisspeltNamesGetTheNearestValidOnes) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    std::string message;
  };
  // The longer "OnLongClick|OnClick" pins the change to the second entry of a list that has both
  // kinds. The number 11 is the first one past the top of the range, 10.
  const std::vector<Case> cases = {
      {"script with a letter too many", "PropData.tsv", "InterUseBox", "InterUseBoxx",
       "no behaviour script is named \"InterUseBoxx\" (nearest: InterUseBox)"},
      {"script in the wrong case", "PropData.tsv", "InterUseBox", "interusebox",
       "no behaviour script is named \"interusebox\" (nearest: InterUseBox)"},
      {"trigger kind misspelt", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|OnClik",
       "\"OnClik\" is not a trigger kind (nearest: OnClick)"},
      {"trigger kind by a number too large", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|11",
       "\"11\" is not a trigger kind (by number they run from 0 to 10)"},
  };
  for (const Case& c : cases) {
    const Outcome run = Tool("check " + Broken(c.file, c.from, c.to).string());
    EXPECT_EQ(run.rc, 1) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << "\n" << run.err;
  }
}

TEST_F(TablesProgram, AnIdUsedByTwoTablesNamesTheFirstUse) {
  const std::string enemies = Read(fs::path(TABLES_SOURCE_DIR) / "EnemyData.tsv");
  // The newline and the tab around the id make it match a whole key at the start of a row, not the
  // digits inside a longer number such as 12001.
  const fs::path src = Broken("WeaponData.tsv", "\n2001\t", "\n1001\t");
  const Outcome run = Tool("check " + src.string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_NE(run.err.find("id 1001 is already used by EnemyData.tsv line " +
                         std::to_string(LineOf(enemies, "\n1001\t")) + "\n"),
            std::string::npos)
      << run.err;
}

TEST_F(TablesProgram, AnIntegerTooLargeSaysSo) {
  // 4294967296 is 2 to the power 32, so its low 32 bits are all zero; a reader that merely cut it
  // down to an int would store 0 without an error.
  const Outcome run = Tool("check " + Broken("PlayerData.tsv", "\t100\n", "\t4294967296\n").string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_NE(run.err.find("Hp: \"4294967296\" is out of range (an integer from -2147483648 to 2147483647)"),
            std::string::npos)
      << run.err;
}

TEST_F(TablesProgram, EveryPictureTheShippedTablesNameIsInTheAssets) {
  // The node templates and effects the rows name are still being made; every sprite exists.
  const Outcome run = Tool(std::string("check ") + TABLES_SOURCE_DIR + " --assets " + TABLES_ASSET_DIR);
  // The exit status is left out, since names other than sprites may still be missing.
  EXPECT_EQ(run.err.find("is not a sprite"), std::string::npos) << run.err;
}

TEST_F(TablesProgram, AMissingSourceFolderIsOneError) {
  const Outcome run = Tool("check " + (dir_ / "nowhere").string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_EQ(run.err, (dir_ / "nowhere").string() + ":1:1: no such folder of table sources\n");
}
