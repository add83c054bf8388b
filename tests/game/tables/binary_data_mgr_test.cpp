/*
 * Checks how the table manager picks between a player's saved copy and the built-in resource, what
 * it does when either is broken, and when it writes copies back. The helpers build table bytes by
 * hand, and the fixture puts them in place as built-in resources or as files of the persistent
 * folder. A typical test then loads, looks at the tables and the captured log, saves, starts a new
 * run and loads again, so that only what reached the files can carry over. The instance is fetched
 * anew after each NewRun. The hook for write faults is shared by the whole process, so it affects
 * any atomic write made while it is set.
 */
#include "game/tables/binary_data_mgr.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/core/log.h"
#include "game/tables/audio_setting.h"
#include "table_env.h"
#include "test_bytes.h"

using namespace torchfall;

namespace {

// Lays out a manifest: a 32-bit entry count, then for each entry the record name and the container
// name, each as a length and its bytes. The order of the entries is the order of loading, which
// the tests on stopping early rely on.
std::vector<std::byte> Manifest(std::initializer_list<std::pair<const char*, const char*>> entries) {
  TestBytes b;
  b.I(static_cast<std::int32_t>(entries.size()));
  for (const auto& [record, container] : entries) {
    b.S(record).S(container);
  }
  return b.Get();
}

// Lays out a node table: row count, name of the key field, then the rows. Each row has an id, a
// cell count of 1 and the cell 0,0, which is 16 bytes. Such a shape passes the checks on cells, so
// tests that are not about shapes can use it freely.
std::vector<std::byte> Nodes(std::initializer_list<int> ids) {
  TestBytes b;
  b.I(static_cast<std::int32_t>(ids.size())).S("NodeId");
  for (int id : ids) {
    b.I(id).I(1).I(0).I(0);
  }
  return b.Get();
}

// One shape per row: its id and its cells (X, Y).
std::vector<std::byte> Shapes(std::initializer_list<std::pair<int, std::vector<IntTwo>>> rows) {
  TestBytes b;
  b.I(static_cast<std::int32_t>(rows.size())).S("NodeId");
  for (const auto& [id, cells] : rows) {
    // An empty cell list writes a count of 0. The bytes then still decode, so the refusal of such
    // a row comes from the check on shapes and not from the reader of the bytes.
    b.I(id).I(static_cast<std::int32_t>(cells.size()));
    for (const IntTwo cell : cells) {
      b.I(cell.X).I(cell.Y);
    }
  }
  return b.Get();
}

// One row with key 2, which the first test looks up as WeaponQuality::稀有. The second 2 is the
// count of RangeAttribute and the two floats are its elements; the "corrupt table" case below cuts
// the row inside that list.
std::vector<std::byte> Qualities() {
  return TestBytes().I(1).S("QualityId").I(2).I(2).F(1.1f).F(1.3f).I(1).Get();
}

// One row with key 1. The 5 after the name is Atk, the field that later tests change to tell one
// version of the table from another.
std::vector<std::byte> Players() {
  return TestBytes().I(1).S("PlayerId").I(1).S("勇者").I(5).I(0).I(2).I(40).Get();
}

class BinaryDataMgrTest : public TableEnv {};

}  // namespace

// With no files in the persistent folder, both the manifest and the tables come from the
// resources. Tables are created by manifest entry alone: EnemyData is not listed, so asking for it
// gives null.
TEST_F(BinaryDataMgrTest, LoadsEveryTableOfTheManifestFromTheBuiltInResources) {
  Builtin("Binary/BinaryCon",
          Manifest({{"NodeData", "NodeDataContainer"}, {"QualityData", "QualityDataContainer"}}));
  Builtin("Binary/NodeData", Nodes({1, 2}));
  Builtin("Binary/QualityData", Qualities());
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  EXPECT_TRUE(mgr->LoadInsConfigure());
  ASSERT_NE(mgr->GetTable<NodeDataContainer>(), nullptr);
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>()->dataDic.Count(), 2u);
  ASSERT_NE(mgr->GetTable<QualityDataContainer>(), nullptr);
  EXPECT_NE(mgr->GetTable<QualityDataContainer>()->dataDic.Find(WeaponQuality::稀有), nullptr);
  EXPECT_EQ(mgr->GetTable<EnemyDataContainer>(), nullptr);
  EXPECT_TRUE(log.Contains("加载路径不存在 -- 从Resources中读取"));
  EXPECT_FALSE(log.Contains("加载路径存在"));
}

// Both manifests say the same, so the row count tells which table was read: 1 for the built-in
// one, 3 for the copy.
TEST_F(BinaryDataMgrTest, PersistentCopiesAreReadFirst) {
  Builtin("Binary/BinaryCon", Manifest({{"NodeData", "NodeDataContainer"}}));
  Builtin("Binary/NodeData", Nodes({1}));
  Persistent("Data/BinaryCon.txt", Manifest({{"NodeData", "NodeDataContainer"}}));
  // SavedCopy is used here and not Persistent, because a table copy with no record of its built-in
  // table would be passed over, as a later test shows. The manifest above needs no such record.
  SavedCopy("NodeData", Nodes({5, 6, 7}));
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->LoadInsConfigure());
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>()->dataDic.Count(), 3u);
  EXPECT_TRUE(log.Contains("加载路径存在"));
}

TEST_F(BinaryDataMgrTest, ASecondLoadReplacesTheFirst) {
  Builtin("Binary/NodeData", Nodes({1}));
  auto* mgr = BinaryDataMgr::GetInstance();
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  Builtin("Binary/NodeData", Nodes({2, 3}));
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  const auto* second = mgr->GetTable<NodeDataContainer>();
  EXPECT_EQ(second->dataDic.Count(), 2u);
  // Key 1 was in the first table only. Finding it now would mean that the rows were merged and not
  // replaced.
  EXPECT_EQ(second->dataDic.Find(1), nullptr);
}

// The bad entry is second of three. The first table must be there afterwards, while the third,
// whose resource is sound, must not be, which shows that loading stopped and did not skip ahead.
TEST_F(BinaryDataMgrTest, ABadEntryStopsLoadingAndKeepsTheTablesBeforeIt) {
  Builtin("Binary/NodeData", Nodes({1}));
  Builtin("Binary/PlayerData", Players());
  // The row announces two floats, 8 bytes, and holds one, 4 bytes. These are the numbers in the
  // expected message of the last case.
  Builtin("Binary/QualityData", TestBytes().I(1).S("QualityId").I(2).I(2).F(1).Get());  // cut short
  struct Case {
    const char* name;
    std::pair<const char*, const char*> bad;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"unknown record",
       {"GoldData", "NodeDataContainer"},
       "resource Binary/BinaryCon: entry 2: unknown record class \"GoldData\""},
      {"unknown container",
       {"NodeData", "GoldDataContainer"},
       "resource Binary/BinaryCon: entry 2: unknown container class \"GoldDataContainer\""},
      {"mismatched pair",
       {"NodeData", "EnemyDataContainer"},
       "resource Binary/BinaryCon: entry 2: container EnemyDataContainer does not hold rows of NodeData"},
      {"missing table",
       {"EnemyData", "EnemyDataContainer"},
       "table EnemyData is neither in the persistent folder nor the built-in resource Binary/EnemyData"},
      {"corrupt table",
       {"QualityData", "QualityDataContainer"},
       "resource Binary/QualityData: row 1, field RangeAttribute: count 2 needs at least 8 bytes, 4 left"},
  };
  for (const auto& c : cases) {
    NewRun();
    Builtin("Binary/BinaryCon",
            Manifest({{"NodeData", "NodeDataContainer"}, c.bad, {"PlayerData", "PlayerDataContainer"}}));
    engine::LogCapture log;
    auto* mgr = BinaryDataMgr::GetInstance();
    EXPECT_FALSE(mgr->LoadInsConfigure()) << c.name;
    // The errors are gathered and compared as a whole list, so a second error that follows from
    // the first would also fail the case.
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) {
        errors.push_back(line.text);
      }
    }
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.name;
    EXPECT_NE(mgr->GetTable<NodeDataContainer>(), nullptr) << c.name;
    EXPECT_EQ(mgr->GetTable<PlayerDataContainer>(), nullptr) << c.name;
    // In the "corrupt table" case this shows that a half-decoded table is not kept; in the others
    // QualityData is never asked for.
    EXPECT_EQ(mgr->GetTable<QualityDataContainer>(), nullptr) << c.name;
  }
}

TEST_F(BinaryDataMgrTest, AManifestThatEndsEarlyOrRunsOnIsAnError) {
  Builtin("Binary/NodeData", Nodes({1}));
  struct Case {
    const char* name;
    std::vector<std::byte> manifest;
    const char* error;
  };
  // A sound manifest with one byte too many. Its only entry can be loaded, so the leftover byte is
  // the one reason to fail.
  auto long_manifest = Manifest({{"NodeData", "NodeDataContainer"}});
  long_manifest.push_back(std::byte{0});
  // An entry takes at least 8 bytes, the two string lengths, so a count of 1000 is checked against
  // 8000 bytes before any entry is read. In the third case the container's name claims 40 bytes
  // where the file ends.
  const std::vector<Case> cases = {
      {"empty", {}, "resource Binary/BinaryCon: header: file ends before a 32-bit integer at byte 0"},
      {"count past the end", TestBytes().I(1000).Get(),
       "resource Binary/BinaryCon: header: count 1000 needs at least 8000 bytes, 0 left"},
      {"cut inside an entry", TestBytes().I(1).S("NodeData").I(40).Get(),
       "resource Binary/BinaryCon: entry 1: string length 40 is past the end, 0 bytes left"},
      {"trailing byte", long_manifest, "resource Binary/BinaryCon: 1 bytes after the last entry"},
  };
  for (const auto& c : cases) {
    NewRun();
    Builtin("Binary/BinaryCon", c.manifest);
    engine::LogCapture log;
    EXPECT_FALSE(BinaryDataMgr::GetInstance()->LoadInsConfigure()) << c.name;
    EXPECT_TRUE(log.Contains(c.error)) << c.name << "\n" << ::testing::PrintToString(log.Texts());
  }
}

// A player's copy that cannot be read or decoded used to stop all table loading while the game
// went on to the title, and stayed there for ever. Now only that table falls back to the
// built-in one, the copy is moved aside under a name that says so, and the rest still load.
TEST_F(BinaryDataMgrTest, ABrokenPersistentCopyIsSetAsideAndTheBuiltInTableLoadsInItsPlace) {
  // The table whose copy is broken stands in the middle, so the checks cover one table loaded
  // before the fallback and one after it.
  Builtin("Binary/BinaryCon", Manifest({{"PlayerData", "PlayerDataContainer"},
                                        {"NodeData", "NodeDataContainer"},
                                        {"QualityData", "QualityDataContainer"}}));
  Builtin("Binary/PlayerData", Players());
  Builtin("Binary/NodeData", Nodes({1, 2}));
  Builtin("Binary/QualityData", Qualities());
  struct Case {
    const char* name;
    // Puts the broken copy in place. It is run inside the loop, after the Data folder has been
    // emptied, and not when the list is built.
    std::function<void()> break_copy;
    std::string reason;
  };
  // A node row takes at least 8 bytes, its id and its cell count, so a row count of 2 asks for 16
  // where 4 are left. The second case has no rows at all: its key field name alone makes it unfit.
  const std::vector<Case> cases = {
      {"cut short", [&] { SavedCopy("NodeData", TestBytes().I(2).S("NodeId").I(1).Get()); },
       "header: row count 2 needs at least 16 bytes, 4 left"},
      {"a key field that does not fit", [&] { SavedCopy("NodeData", TestBytes().I(0).S("NodePos").Get()); },
       "header: key field \"NodePos\" of NodeData does not fit the keys of NodeDataContainer"},
      {"a folder where the file should be",
       [&] {
         // The copy is saved first and its file then swapped for a folder. That way the record of
         // the built-in table stays, and the loader tries the path instead of passing the copy
         // over. The three cases below start the same way.
         SavedCopy("NodeData", {});
         std::filesystem::remove(dir_ / "Data" / "NodeData.txt");
         std::filesystem::create_directories(dir_ / "Data" / "NodeData.txt" / "inside");
       },
       "not read: it is a folder, not a regular file"},
      // Opening a named pipe for reading waits for a writer; reading /dev/zero never ends.
      {"a named pipe where the file should be",
       [&] {
         SavedCopy("NodeData", {});
         std::filesystem::remove(dir_ / "Data" / "NodeData.txt");
         ::mkfifo((dir_ / "Data" / "NodeData.txt").c_str(), 0644);
       },
       "not read: it is a named pipe, not a regular file"},
      {"a link to /dev/zero where the file should be",
       [&] {
         SavedCopy("NodeData", {});
         std::filesystem::remove(dir_ / "Data" / "NodeData.txt");
         std::filesystem::create_symlink("/dev/zero", dir_ / "Data" / "NodeData.txt");
       },
       "not read: it is a character device, not a regular file"},
      {"a copy of gigabytes",
       [&] {
         SavedCopy("NodeData", {});
         // 3 << 30 is 3221225472, too large for a 32-bit int, hence the wider type. Resizing sets
         // the length without writing the data, so the case is quick to set up; the loader must
         // refuse it by size before reading.
         std::filesystem::resize_file(dir_ / "Data" / "NodeData.txt", std::uintmax_t{3} << 30);
       },
       "3221225472 bytes, more than this file can hold (at most 16777216)"},
      // Entering from the top puts the anchor in the second row from the top; a cell two rows
      // above it is off the board, and nothing there tests the row.
      {"a shape that could never enter from the top",
       [&] {
         // Row 1 is a sound shape, so the message has to name row 2 and its key 9. Row and element
         // numbers in messages count from 1.
         SavedCopy("NodeData", Shapes({{1, {{0, 0}}}, {9, {{0, 0}, {0, 2}}}}));
       },
       "row 2 (key 9), field NodePos: element 2: row offset 2 is above 1, so the shape could never enter the "
       "board from the top"},
      {"a shape of no cells",
       [&] {
         SavedCopy("NodeData", Shapes({{4, {}}}));
       },
       "row 1 (key 4), field NodePos: a shape needs at least one cell"},
      // The column search adds offsets to cell numbers; an offset in the billions overflows it.
      {"a shape cell far off to one side",
       [&] {
         // This is the largest 32-bit int, so adding it to any column above 0 would overflow.
         SavedCopy("NodeData", Shapes({{5, {{0, 0}, {2147483647, 0}}}}));
       },
       "row 1 (key 5), field NodePos: element 2: offset 2147483647,0 lies more than 64 cells from the "
       "anchor"},
      {"a shape cell far below",
       [&] {
         // A negative row offset passes the rule that it must not be above 1, so the limit on
         // distance from the anchor has to catch this one.
         SavedCopy("NodeData", Shapes({{6, {{0, -2147483647}}}}));
       },
       "row 1 (key 6), field NodePos: element 1: offset 0,-2147483647 lies more than 64 cells from the "
       "anchor"},
  };
  for (const auto& c : cases) {
    NewRun();
    // Clears what the case before left, the set-aside copy included, so the search for a
    // ".broken-" name below finds this case's own.
    std::filesystem::remove_all(dir_ / "Data");
    SavedCopy("PlayerData", Players());
    c.break_copy();
    engine::LogCapture log;
    auto* mgr = BinaryDataMgr::GetInstance();
    EXPECT_TRUE(mgr->LoadInsConfigure()) << c.name;
    ASSERT_NE(mgr->GetTable<NodeDataContainer>(), nullptr) << c.name;
    // Two rows are the built-in table; none of the broken copies could have given exactly these
    // through a partial load.
    EXPECT_EQ(mgr->GetTable<NodeDataContainer>()->dataDic.Count(), 2u) << c.name;
    EXPECT_NE(mgr->GetTable<PlayerDataContainer>(), nullptr) << c.name;
    EXPECT_NE(mgr->GetTable<QualityDataContainer>(), nullptr) << c.name;

    const auto files = FilesIn("Data");
    const auto aside = std::find_if(files.begin(), files.end(), [](const std::string& f) {
      return f.starts_with("NodeData.txt.broken-");
    });
    ASSERT_NE(aside, files.end()) << c.name << ::testing::PrintToString(files);
    // Looks at the entry without following it, since one of the cases puts a link here. The path
    // must be free for the copy written by the next save.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir_ / "Data" / "NodeData.txt")))
        << c.name;
    std::vector<std::string> warnings;
    for (const auto& line : log.Lines()) {
      if (line.text.starts_with("warning: ")) {
        warnings.push_back(line.text);
      }
    }
    const std::string copy = (dir_ / "Data" / "NodeData.txt").string();
    // The whole text is compared, with the name the copy really got taken from the folder listing.
    // The list has one element, so the two sound tables must not cause a warning.
    EXPECT_EQ(warnings,
              std::vector<std::string>{"warning: " + copy + ": " + c.reason + "; moved the copy aside to " +
                                       (dir_ / "Data" / *aside).string() +
                                       " and loaded the built-in table instead"})
        << c.name;
  }
}

// The rule on shapes holds for built-in tables too, but behind them there is nothing to fall back
// on. The load therefore fails at NodeData: PlayerData, listed before it, stays loaded, and
// QualityData, listed after it, is not reached.
TEST_F(BinaryDataMgrTest, ABuiltInShapeThatCouldNeverEnterStopsLoadingAndKeepsTheCopies) {
  Builtin("Binary/BinaryCon", Manifest({{"PlayerData", "PlayerDataContainer"},
                                        {"NodeData", "NodeDataContainer"},
                                        {"QualityData", "QualityDataContainer"}}));
  Builtin("Binary/PlayerData", Players());
  Builtin("Binary/NodeData", Shapes({{1, {{0, 0}, {1, 0}}}, {2, {{0, 0}, {1, 3}, {0, 1}}}}));
  Builtin("Binary/QualityData", Qualities());
  SavedCopy("PlayerData", Players());
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  EXPECT_FALSE(mgr->LoadInsConfigure());
  std::vector<std::string> errors;
  for (const auto& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) {
      errors.push_back(line.text);
    }
  }
  EXPECT_EQ(errors,
            std::vector<std::string>{"resource Binary/NodeData: row 2 (key 2), field NodePos: element 2: "
                                     "row offset 3 is above 1, so the shape could never enter the board "
                                     "from the top"});
  EXPECT_NE(mgr->GetTable<PlayerDataContainer>(), nullptr);
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>(), nullptr);
  EXPECT_EQ(mgr->GetTable<QualityDataContainer>(), nullptr);
  // A failed load must not cost the player a sound copy.
  EXPECT_EQ(ReadPersistent("Data/PlayerData.txt"), Players());
}

TEST_F(BinaryDataMgrTest, ABrokenCopyWithNoBuiltInTableBehindItIsAnError) {
  Builtin("Binary/NodeData", Nodes({1}));
  // Two bytes are too few for the 32-bit row count, so decoding already fails at byte 0.
  SavedCopy("NodeData", Hex({1, 2}));
  resources_->erase("Binary/NodeData");
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  EXPECT_FALSE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>(), nullptr);
  EXPECT_TRUE(
      log.Contains((dir_ / "Data" / "NodeData.txt").string() +
                   ": header: file ends before a 32-bit integer at byte 0; there is no built-in table "
                   "NodeData to load instead"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Data" / "NodeData.txt"));  // nothing to replace it with
}

TEST_F(BinaryDataMgrTest, SavedTablesMatchTheBuiltInOnesAndLoadBackEqual) {
  Builtin("Binary/BinaryCon",
          Manifest({{"NodeData", "NodeDataContainer"}, {"PlayerData", "PlayerDataContainer"}}));
  // The ids are out of numeric order on purpose: the saved file must match byte for byte, so rows
  // have to be written in the order they were read and not sorted by key.
  Builtin("Binary/NodeData", Nodes({4, 2}));
  Builtin("Binary/PlayerData", Players());
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->LoadInsConfigure());
  {
    engine::LogCapture log;
    ASSERT_TRUE(mgr->SaveTable());
    EXPECT_TRUE(log.Contains((dir_ / "Data" / "NodeData.txt").string()));
    EXPECT_TRUE(log.Contains("不存在路径"));
  }
  EXPECT_EQ(ReadPersistent("Data/NodeData.txt"), Nodes({4, 2}));
  EXPECT_EQ(ReadPersistent("Data/PlayerData.txt"), Players());

  // A change in memory reaches the next start; the key name stays the file's.
  mgr->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk = 77;
  {
    engine::LogCapture log;
    ASSERT_TRUE(mgr->SaveTable());
    EXPECT_TRUE(log.Contains("存在路径"));
  }
  // From here on, the 77 can come only from the file, since the built-in table still has 5.
  NewRun();
  auto* next = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(next->LoadInsConfigure());
  EXPECT_EQ(next->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk, 77);
  EXPECT_EQ(next->GetTable<NodeDataContainer>()->dataDic.Count(), 2u);
  EXPECT_TRUE(StrayFiles("Data").empty());
}

// A save needs the built-in resource because that is where the name of the key field is taken
// from; the loaded table does not provide it. With the resource gone, the save fails at NodeData
// and PlayerData is not written either.
TEST_F(BinaryDataMgrTest, SavingStopsAtATableWithNoHeaderSource) {
  Builtin("Binary/NodeData", Nodes({1}));
  Builtin("Binary/PlayerData", Players());
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  ASSERT_TRUE((mgr->LoadTable<PlayerDataContainer, PlayerData>()));
  resources_->erase("Binary/NodeData");
  engine::LogCapture log;
  EXPECT_FALSE(mgr->SaveTable());
  EXPECT_TRUE(log.Contains(
      "table NodeData not saved: the built-in resource Binary/NodeData that names its key field is missing"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Data" / "PlayerData.txt"));
}

// Breaks the save at each step in turn and then loads in a new run. The copy must decode every
// time, with either the old Atk of 1 or the new 99.
TEST_F(BinaryDataMgrTest, AnInterruptedSaveLeavesTheOldOrTheNewFileBothLoadable) {
  Builtin("Binary/PlayerData", Players());
  const auto old_bytes = TestBytes().I(1).S("PlayerId").I(1).S("旧").I(1).I(0).I(1).I(10).Get();
  for (auto step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteData, AtomicWriteStep::SyncFile,
                    AtomicWriteStep::Rename, AtomicWriteStep::SyncFolder}) {
    const auto label = ::testing::PrintToString(static_cast<int>(step));
    NewRun();
    // Starts each round from the same old file, since the round before may have left a changed
    // one.
    SavedCopy("PlayerData", old_bytes);
    auto* mgr = BinaryDataMgr::GetInstance();
    ASSERT_TRUE((mgr->LoadTable<PlayerDataContainer, PlayerData>())) << label;
    mgr->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk = 99;
    // Returns false at the chosen step alone, so the steps before it really happen.
    SetAtomicWriteFaultForTests([step](AtomicWriteStep at) { return at != step; });
    {
      engine::LogCapture log;
      // A false result does not tell which file is on disk. When SyncFolder fails, the rename has
      // already been done, so the save is reported as failed although the new bytes are in place.
      EXPECT_FALSE(mgr->SaveTable()) << label;
    }
    // Must come before the next run, or the fault would still be there for whatever is written
    // later.
    SetAtomicWriteFaultForTests({});
    EXPECT_TRUE(StrayFiles("Data").empty()) << label;
    NewRun();
    auto* next = BinaryDataMgr::GetInstance();
    ASSERT_TRUE((next->LoadTable<PlayerDataContainer, PlayerData>())) << label;
    const int atk = next->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk;
    // Up to the rename the old file stands; after it, the new one.
    EXPECT_EQ(atk, step == AtomicWriteStep::SyncFolder ? 99 : 1) << label;
  }
}

TEST_F(BinaryDataMgrTest, WithoutAPersistentFolderNothingIsWritten) {
  // An empty path means that there is no persistent folder. Loading still works from the
  // resources; saving reports the reason and fails.
  BinaryDataMgr::SetPersistentDataPath({});
  Builtin("Binary/NodeData", Nodes({1}));
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  engine::LogCapture log;
  EXPECT_FALSE(mgr->SaveTable());
  EXPECT_TRUE(log.Contains("tables not saved: no persistent data folder is set"));
}

// The names come from the record type itself, so no table has to be loaded and the fixture is not
// needed. For the long record, the count, both ends and one name in the middle are checked, so
// that a field added, dropped or moved across index 17 shows up.
TEST(BinaryDataMgrFields, GetAllFieldsListsTheFileOrder) {
  EXPECT_EQ(BinaryDataMgr::GetAllFields<NodeData>(), (std::vector<std::string_view>{"NodeId", "NodePos"}));
  const auto enemy = BinaryDataMgr::GetAllFields<EnemyData>();
  ASSERT_EQ(enemy.size(), 39u);
  EXPECT_EQ(enemy.front(), "EnemyId");
  EXPECT_EQ(enemy[17], "DrakState");
  EXPECT_EQ(enemy.back(), "Score");
}

// The tables the build compiled from data/tables, read the way the game reads them.
TEST_F(BinaryDataMgrTest, TheGamesBuiltInTablesLoad) {
  // Takes away the loader that serves the tests' own resources, so the bytes are read from the
  // asset root set below.
  SetBuiltinBytesLoader({});
  // A copy, not a reference: the root is set again below and this must keep the old one.
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): a reference would follow the change
  const auto root = BuiltinAssetRoot();
  SetBuiltinAssetRoot(TABLES_BUILT_ASSETS);
  auto* mgr = BinaryDataMgr::GetInstance();
  engine::LogCapture log;
  // The result is kept and the root put back before it is asserted. A failed ASSERT leaves the
  // test at once, and later tests would then run with the wrong root.
  const bool loaded = mgr->LoadInsConfigure();
  SetBuiltinAssetRoot(root);
  ASSERT_TRUE(loaded) << ::testing::PrintToString(log.Texts());
  const auto* enemies = mgr->GetTable<EnemyDataContainer>();
  ASSERT_NE(enemies, nullptr);
  ASSERT_NE(enemies->dataDic.Find(1000), nullptr);
  EXPECT_EQ(enemies->dataDic.Find(1000)->Node_Type, NodeType::Player);
  ASSERT_NE(mgr->GetTable<QualityDataContainer>(), nullptr);
  EXPECT_EQ(mgr->GetTable<QualityDataContainer>()->dataDic.Count(), 5u);
  // The containers have different types, so they are cast to their common base to share one loop.
  // Casting a null pointer gives null again, so the check inside the loop still notices a missing
  // table.
  for (const auto* table : {static_cast<const TableContainerBase*>(mgr->GetTable<LevelDataContainer>()),
                            static_cast<const TableContainerBase*>(mgr->GetTable<NodeDataContainer>()),
                            static_cast<const TableContainerBase*>(mgr->GetTable<WeaponDataContainer>()),
                            static_cast<const TableContainerBase*>(mgr->GetTable<PropDataContainer>()),
                            static_cast<const TableContainerBase*>(mgr->GetTable<EntryDataContainer>())}) {
    ASSERT_NE(table, nullptr);
    EXPECT_GT(table->RowCount(), 0u) << table->ContainerName();
  }
  SetBuiltinAssetRoot(TABLES_BUILT_ASSETS);
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{1, 1, 1}));  // the default: all three at 1
  SetBuiltinAssetRoot(root);
}

namespace {

// With 5 this gives the same bytes as Players(); other values change nothing but Atk.
std::vector<std::byte> PlayerWithAtk(std::int32_t atk) {
  return TestBytes().I(1).S("PlayerId").I(1).S("勇者").I(atk).I(0).I(2).I(40).Get();
}

// Counts the files replaced while it lives.
class WriteCounter {
 public:
  // Creating the temporary file happens once per replaced file, so that step is counted and the
  // rest are not. The hook returns true throughout, so counting does not disturb the write. It
  // holds this object's address, which is why copying is ruled out.
  WriteCounter() {
    SetAtomicWriteFaultForTests([this](AtomicWriteStep step) {
      writes_ += step == AtomicWriteStep::CreateTemp ? 1 : 0;
      return true;
    });
  }
  // Removes the hook before the object it points to is gone. It does not bring back an earlier
  // hook, so two counters must not overlap.
  ~WriteCounter() { SetAtomicWriteFaultForTests({}); }
  WriteCounter(const WriteCounter&) = delete;
  WriteCounter& operator=(const WriteCounter&) = delete;
  [[nodiscard]] int Writes() const { return writes_; }

 private:
  int writes_ = 0;
};

}  // namespace

// Once the game had quit once, its copies shadowed the built-in tables for ever, so neither an
// edit to the table sources nor a game update reached a player. A copy now stands only for the
// built-in table it was written from.
TEST_F(BinaryDataMgrTest, AChangedBuiltInRowReachesTheNextRunAndTheCopyIsRewritten) {
  Builtin("Binary/BinaryCon",
          Manifest({{"PlayerData", "PlayerDataContainer"}, {"NodeData", "NodeDataContainer"}}));
  Builtin("Binary/PlayerData", PlayerWithAtk(5));
  Builtin("Binary/NodeData", Nodes({1}));
  ASSERT_TRUE(BinaryDataMgr::GetInstance()->LoadInsConfigure());
  ASSERT_TRUE(BinaryDataMgr::GetInstance()->SaveTable());
  EXPECT_EQ(ReadPersistent("Data/PlayerData.txt"), PlayerWithAtk(5));

  // Between the two runs a designer changes one row of the built-in player table.
  Builtin("Binary/PlayerData", PlayerWithAtk(6));
  NewRun();
  auto* second = BinaryDataMgr::GetInstance();
  {
    // The digest saved by the first run no longer matches the built-in table, so the copy is
    // passed over with this message. It is not moved aside: the next save overwrites it.
    engine::LogCapture log;
    ASSERT_TRUE(second->LoadInsConfigure());
    EXPECT_TRUE(
        log.Contains((dir_ / "Data" / "PlayerData.txt").string() +
                     ": written from an older built-in table; reading the built-in table, the copy is "
                     "replaced at quit"));
  }
  EXPECT_EQ(second->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk, 6);
  ASSERT_TRUE(second->SaveTable());
  EXPECT_EQ(ReadPersistent("Data/PlayerData.txt"), PlayerWithAtk(6));

  // The rule stands: with the built-in table as it was, the copy is read first, changes and all.
  second->GetTable<NodeDataContainer>()->dataDic.Find(1)->NodePos = {{0, 0}, {1, 0}};
  ASSERT_TRUE(second->SaveTable());
  NewRun();
  auto* third = BinaryDataMgr::GetInstance();
  engine::LogCapture log;
  ASSERT_TRUE(third->LoadInsConfigure());
  EXPECT_EQ(third->GetTable<NodeDataContainer>()->dataDic.Find(1)->NodePos.size(), 2u);
  // The copy was rewritten from the new built-in table and recorded against it, so it counts again
  // in the third run.
  EXPECT_EQ(third->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk, 6);
  EXPECT_FALSE(log.Contains("reading the built-in table"));
}

// The copy has Atk 9 and the built-in table 5, so the value tells which was read. A copy is
// trusted only with a readable record for that very table; a missing one, one for another table or
// unreadable bytes all lead to the built-in table.
TEST_F(BinaryDataMgrTest, ACopyWithNoRecordOfItsBuiltInTableGivesWayToIt) {
  Builtin("Binary/PlayerData", PlayerWithAtk(5));
  struct Case {
    const char* name;
    std::function<void()> place;
  };
  const std::vector<Case> cases = {
      {"no record at all (an older game)", [&] { Persistent("Data/PlayerData.txt", PlayerWithAtk(9)); }},
      {"another table recorded only",
       [&] {
         Persistent("Data/PlayerData.txt", PlayerWithAtk(9));
         RecordDigest("NodeData", "1:0000000000000000");
       }},
      {"a garbled record", [&] {
         Persistent("Data/PlayerData.txt", PlayerWithAtk(9));
         Persistent("Data/" + std::string(BinaryDataMgr::kBuiltinDigestFile), Hex({0xFF, 0x00, 0x0A, 0x20}));
       }}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_ / "Data");
    c.place();
    NewRun();
    auto* mgr = BinaryDataMgr::GetInstance();
    ASSERT_TRUE((mgr->LoadTable<PlayerDataContainer, PlayerData>())) << c.name;
    EXPECT_EQ(mgr->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk, 5) << c.name;
    ASSERT_TRUE(mgr->SaveTable()) << c.name;
    // The copy is replaced although the table was not changed in memory, because the file still
    // held the passed-over rows.
    EXPECT_EQ(ReadPersistent("Data/PlayerData.txt"), PlayerWithAtk(5)) << c.name;
  }
}

// Every quit used to rewrite every table, two flushes to disk each, changed or not.
TEST_F(BinaryDataMgrTest, AQuitThatChangedNothingWritesNothing) {
  Builtin("Binary/BinaryCon",
          Manifest({{"PlayerData", "PlayerDataContainer"}, {"NodeData", "NodeDataContainer"}}));
  Builtin("Binary/PlayerData", Players());
  Builtin("Binary/NodeData", Nodes({1, 2}));
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->LoadInsConfigure());
  {
    // The counter lives in a block of its own, so that its destructor clears the hook before the
    // next counter sets one.
    const WriteCounter first;
    ASSERT_TRUE(mgr->SaveTable());
    EXPECT_EQ(first.Writes(), 3) << "two tables and the record of their built-in tables";
  }
  {
    const WriteCounter again;
    ASSERT_TRUE(mgr->SaveTable());
    EXPECT_EQ(again.Writes(), 0);
  }
  // A new run shows that the comparison also works for tables read back from their copies, not
  // just for those saved a moment ago.
  NewRun();
  auto* next = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(next->LoadInsConfigure());
  next->GetTable<NodeDataContainer>()->dataDic.Find(2)->NodePos.emplace_back(0, 1);
  {
    const WriteCounter changed;
    ASSERT_TRUE(next->SaveTable());
    // The built-in tables are the same as before, so their record needs no rewrite either.
    EXPECT_EQ(changed.Writes(), 1) << "only the table that changed";
  }
  EXPECT_TRUE(StrayFiles("Data").empty());
}

// An unwritable data folder used to be reported as "No such file or directory" of a temporary
// file, and the program still ended with status 0.
TEST_F(BinaryDataMgrTest, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason) {
  Builtin("Binary/NodeData", Nodes({1}));
  // A plain file that takes the place of a folder, so that nothing can be created beneath it.
  Persistent("blocker", Hex({1}));
  struct Case {
    const char* name;
    std::filesystem::path data_dir;
    std::string expected_prefix;  // the rest is the system's own text
    const char* expected_reason;  // when it is known here
  };
  std::vector<Case> cases = {
      {"a file in the way", dir_ / "blocker" / "torchfall",
       "tables not saved: cannot create the folder " + (dir_ / "blocker").string() + ": ",
       "a file of that name is in the way"},
  };
  // A folder that even the superuser cannot make, wherever the test runs as one.
  if (std::filesystem::is_directory("/sys/kernel")) {
    cases.push_back({"a folder the system refuses", "/sys/torchfall-test/torchfall",
                     "tables not saved: cannot create the folder /sys/torchfall-test: ", nullptr});
  }
  for (const auto& c : cases) {
    NewRun();
    // The round before left the manager on a folder that cannot be made, so the path is set back
    // before loading and switched to the bad one only for the save.
    BinaryDataMgr::SetPersistentDataPath(dir_);
    auto* mgr = BinaryDataMgr::GetInstance();
    ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>())) << c.name;
    BinaryDataMgr::SetPersistentDataPath(c.data_dir);
    engine::LogCapture log;
    EXPECT_FALSE(mgr->SaveAtQuit()) << c.name;
    EXPECT_TRUE(mgr->QuitSaveFailed()) << c.name;
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) {
        errors.push_back(line.text);
      }
    }
    ASSERT_EQ(errors.size(), 1u) << c.name << ::testing::PrintToString(errors);
    EXPECT_TRUE(errors[0].starts_with(c.expected_prefix)) << c.name << ": " << errors[0];
    // The wording is compared in full only where it does not depend on the system; a null reason
    // leaves the rest of the text open.
    if (c.expected_reason != nullptr) {
      EXPECT_EQ(errors[0], c.expected_prefix + c.expected_reason) << c.name;
    }
    EXPECT_EQ(errors[0].find("No such file or directory"), std::string::npos) << c.name << ": " << errors[0];

    // The settings store says the same.
    log.Clear();
    // Settings are stored by another call than tables, so the path that cannot be made is tried
    // through both.
    EXPECT_FALSE(mgr->BinSaveTable(AudioSetting{}));
    EXPECT_TRUE(log.Contains("settings AudioSetting not saved: cannot create the folder ")) << c.name;
  }
}

TEST_F(BinaryDataMgrTest, OnlyAFailedSaveAtQuitMarksTheQuitAsFailed) {
  Builtin("Binary/NodeData", Nodes({1}));
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  EXPECT_FALSE(mgr->QuitSaveFailed());
  EXPECT_TRUE(mgr->SaveAtQuit());
  EXPECT_FALSE(mgr->QuitSaveFailed());
  // Refuses every step, so the write already fails at the first one, creating the temporary file,
  // as the expected message says.
  SetAtomicWriteFaultForTests([](AtomicWriteStep) { return false; });
  // Without a change the save would have nothing to write, would never meet the fault and would
  // succeed.
  mgr->GetTable<NodeDataContainer>()->dataDic.Find(1)->NodeId = 2;
  engine::LogCapture log;
  EXPECT_FALSE(mgr->SaveAtQuit());
  EXPECT_TRUE(mgr->QuitSaveFailed());
  EXPECT_TRUE(log.Contains("table NodeData not saved: " + (dir_ / "Data" / "NodeData.txt").string() +
                           ": cannot create the temporary file: injected failure"));
}
