// Runs the torchfall-tables program on the game's table sources and on broken copies of them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
  int rc;
  std::string output;
};

Run Tool(const std::string& args) {
  const std::string command = std::string(TABLES_TOOL) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer{};
  while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    out += buffer.data();
  }
  const int status = pipe != nullptr ? ::pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class TablesTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/torchfall-tables-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    source_ = fs::path(TABLES_SOURCE_DIR);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A copy of the sources with the first `from` in `file` replaced by `to`.
  fs::path Broken(const std::string& file, const std::string& from, const std::string& to) {
    const fs::path copy = dir_ / "src";
    fs::remove_all(copy);
    fs::copy(source_, copy);
    std::string text = Read(copy / file);
    const auto at = text.find(from);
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
  EXPECT_EQ(run.output, "");
}

TEST_F(TablesTool, BrokenSourcesFailWithFileLineAndColumn) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to, error;
  };
  const std::vector<Case> cases = {
      {"unknown field", "NodeData.tsv", "NodePos", "NodePoz",
       "NodeData.tsv:1:8: unknown field \"NodePoz\" of NodeData"},
      {"wrong type", "NodeData.tsv", "\n1\t", "\nx\t", "NodeData.tsv:2:1: NodeId: \"x\" is not an integer"},
      {"wrong element type", "NodeData.tsv", "0,0|1,0\n", "0,0|1;0\n",
       "NodeData.tsv:3:3: NodePos: element 2: \"1;0\" is not two integers X,Y"},
      {"duplicate key", "NodeData.tsv", "\n2\t", "\n1\t", "NodeData.tsv:3:1: duplicate key NodeId 1"},
      {"level keys not 1 to N", "LevelData.tsv", "\n6\t", "\n9\t",
       "LevelData.tsv:7:1: level keys must run from 1 to 6, not 9"},
      {"counts shorter than ids", "LevelData.tsv", "\t3|2|1|1\t", "\t3|2|1\t",
       "LevelData.tsv:2:23: InsEnemyCount has 3 values, InsEnemyID 4"},
      {"drop qualities not five", "EnemyData.tsv", "0.85|0.15|0|0|0", "0.85|0.15",
       "EnemyData.tsv:3:226: DropWeaponQuality needs one value per quality, five, not 2"},
      {"shape missing", "EnemyData.tsv", "False\t0\t1\t0\t1\t6\t1\t", "False\t0\t1\t0\t1\t6\t8\t",
       "EnemyData.tsv:3:95: NodeID 8 is not in the shape table"},
      {"shape too tall", "NodeData.tsv", "0,0|0,1\n", "0,0|0,2\n",
       "NodeData.tsv:4:3: shape enters from the top with row offset 2; at most 1 fits"},
      {"unknown script", "PropData.tsv", "InterUseBox", "InterUseBoxes",
       "PropData.tsv:2:101: InterfaceAction element 2: no behaviour script is named \"InterUseBoxes\""},
      {"unknown trigger kind", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|OnTap",
       "PropData.tsv:2:65: InterfaceType element 2: \"OnTap\" is not a trigger kind"},
      {"kind without the slots", "PropData.tsv", "OnLongClick|OnClick", "OnLongClick|OnDrag",
       "PropData.tsv:2:65: InterfaceAction element 2: InterUseBox has 1 handler slots, OnDrag needs 3"},
      {"parameter that does not parse", "PropData.tsv", "0.75,0.22,0.03,0,0", "0.75,0.22,lots,0,0",
       "PropData.tsv:2:166: InterfaceValue element 4 (InterDropWeapon): parameter 3 \"lots\" is not a "
       "decimal number"},
  };
  for (const auto& c : cases) {
    const auto dir = Broken(c.file, c.from, c.to);
    const auto run = Tool("check " + dir.string());
    EXPECT_EQ(run.rc, 1) << c.name;
    EXPECT_NE(run.output.find((dir / c.error).string()), std::string::npos) << c.name << "\n" << run.output;
  }
}

TEST_F(TablesTool, NoWeaponAtAQualityIsReportedAtThatQuality) {
  const fs::path copy = dir_ / "src";
  fs::copy(source_, copy);
  std::string text = Read(copy / "WeaponData.tsv");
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
    EXPECT_EQ(dump.output, Read(entry.path())) << name;
  }
  const auto manifest = Tool("dump " + (out / "BinaryCon.bytes").string());
  EXPECT_NE(manifest.output.find("EnemyData\tEnemyDataContainer\n"), std::string::npos);
  // A persistent copy keeps its ".txt" name; the record comes from the stem or --record.
  fs::copy_file(out / "NodeData.bytes", dir_ / "NodeData.txt");
  EXPECT_EQ(Tool("dump " + (dir_ / "NodeData.txt").string()).output, Read(source_ / "NodeData.tsv"));
  fs::copy_file(out / "NodeData.bytes", dir_ / "copy.bin");
  EXPECT_EQ(Tool("dump " + (dir_ / "copy.bin").string() + " --record NodeData").output,
            Read(source_ / "NodeData.tsv"));
  const auto json = Tool("dump " + (dir_ / "copy.bin").string() + " --record NodeData --format json");
  EXPECT_NE(json.output.find("\"key\": \"NodeId\""), std::string::npos) << json.output;
}

TEST_F(TablesTool, ABrokenSourceBuildsNothing) {
  const auto dir = Broken("NodeData.tsv", "\n2\t", "\n1\t");
  const auto out = dir_ / "Binary";
  EXPECT_EQ(Tool("build " + dir.string() + " " + out.string()).rc, 1);
  EXPECT_FALSE(fs::exists(out / "NodeData.bytes"));
}

TEST_F(TablesTool, DumpNamesTheFileAndPlaceOfACorruptTable) {
  WriteText(dir_ / "NodeData.txt", std::string("\x01\x00\x00\x00\x06\x00\x00\x00NodeId\x07\x00", 16));
  const auto run = Tool("dump " + (dir_ / "NodeData.txt").string());
  EXPECT_EQ(run.rc, 1);
  EXPECT_EQ(run.output, (dir_ / "NodeData.txt").string() +
                            ": row 1, field NodeId: file ends before a 32-bit integer at byte 14\n");
}

TEST_F(TablesTool, SettingsWriteThenRead) {
  const auto file = dir_ / "Setting" / "AudioSetting.txt";
  ASSERT_EQ(Tool("settings-write " + file.string() + " 0.75 0.5 0.3").rc, 0);
  const auto run = Tool("settings-read " + file.string());
  EXPECT_EQ(run.rc, 0);
  EXPECT_EQ(run.output, "GloBalAudio=0.75 BGMAudio=0.5 EffectAudio=0.3\n");
  EXPECT_EQ(Tool("settings-write " + file.string() + " loud 0.5 0.3").rc, 2);
  EXPECT_EQ(Tool("settings-read " + file.string()).output, "GloBalAudio=0.75 BGMAudio=0.5 EffectAudio=0.3\n");
}
