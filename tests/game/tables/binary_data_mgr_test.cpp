#include "game/tables/binary_data_mgr.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/tables/audio_setting.h"
#include "table_env.h"
#include "test_bytes.h"

namespace {

std::vector<std::byte> Manifest(std::initializer_list<std::pair<const char*, const char*>> entries) {
  TestBytes b;
  b.I(static_cast<std::int32_t>(entries.size()));
  for (const auto& [record, container] : entries) {
    b.S(record).S(container);
  }
  return b.Get();
}

std::vector<std::byte> Nodes(std::initializer_list<int> ids) {
  TestBytes b;
  b.I(static_cast<std::int32_t>(ids.size())).S("NodeId");
  for (int id : ids) {
    b.I(id).I(1).I(0).I(0);
  }
  return b.Get();
}

std::vector<std::byte> Qualities() {
  return TestBytes().I(1).S("QualityId").I(2).I(2).F(1.1f).F(1.3f).I(1).Get();
}

std::vector<std::byte> Players() {
  return TestBytes().I(1).S("PlayerId").I(1).S("勇者").I(5).I(0).I(2).I(40).Get();
}

class BinaryDataMgrTest : public TableEnv {};

}  // namespace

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

TEST_F(BinaryDataMgrTest, PersistentCopiesAreReadFirst) {
  Builtin("Binary/BinaryCon", Manifest({{"NodeData", "NodeDataContainer"}}));
  Builtin("Binary/NodeData", Nodes({1}));
  Persistent("Data/BinaryCon.txt", Manifest({{"NodeData", "NodeDataContainer"}}));
  Persistent("Data/NodeData.txt", Nodes({5, 6, 7}));
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->LoadInsConfigure());
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>()->dataDic.Count(), 3u);
  EXPECT_TRUE(log.Contains("加载路径存在"));
}

TEST_F(BinaryDataMgrTest, ASecondLoadReplacesTheFirst) {
  Builtin("Binary/NodeData", Nodes({1}));
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  Builtin("Binary/NodeData", Nodes({2, 3}));
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  const auto* second = mgr->GetTable<NodeDataContainer>();
  EXPECT_EQ(second->dataDic.Count(), 2u);
  EXPECT_EQ(second->dataDic.Find(1), nullptr);
}

TEST_F(BinaryDataMgrTest, ABadEntryStopsLoadingAndKeepsTheTablesBeforeIt) {
  Builtin("Binary/NodeData", Nodes({1}));
  Builtin("Binary/PlayerData", Players());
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
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error) {
        errors.push_back(line.text);
      }
    }
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.name;
    EXPECT_NE(mgr->GetTable<NodeDataContainer>(), nullptr) << c.name;
    EXPECT_EQ(mgr->GetTable<PlayerDataContainer>(), nullptr) << c.name;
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
  auto long_manifest = Manifest({{"NodeData", "NodeDataContainer"}});
  long_manifest.push_back(std::byte{0});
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

TEST_F(BinaryDataMgrTest, AnUnreadablePersistentCopyDoesNotFallBackToTheBuiltInTable) {
  Builtin("Binary/NodeData", Nodes({1}));
  std::filesystem::create_directories(dir_ / "Data" / "NodeData.txt");  // there, but no file to read
  engine::LogCapture log;
  auto* mgr = BinaryDataMgr::GetInstance();
  EXPECT_FALSE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  EXPECT_EQ(mgr->GetTable<NodeDataContainer>(), nullptr);
}

TEST_F(BinaryDataMgrTest, SavedTablesMatchTheBuiltInOnesAndLoadBackEqual) {
  Builtin("Binary/BinaryCon",
          Manifest({{"NodeData", "NodeDataContainer"}, {"PlayerData", "PlayerDataContainer"}}));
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
  NewRun();
  Builtin("Binary/PlayerData", {});  // a changed built-in table has no effect any more
  auto* next = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(next->LoadInsConfigure());
  EXPECT_EQ(next->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk, 77);
  EXPECT_EQ(next->GetTable<NodeDataContainer>()->dataDic.Count(), 2u);
  EXPECT_TRUE(StrayFiles("Data").empty());
}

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

TEST_F(BinaryDataMgrTest, AnInterruptedSaveLeavesTheOldOrTheNewFileBothLoadable) {
  Builtin("Binary/PlayerData", Players());
  const auto old_bytes = TestBytes().I(1).S("PlayerId").I(1).S("旧").I(1).I(0).I(1).I(10).Get();
  for (auto step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteData, AtomicWriteStep::SyncFile,
                    AtomicWriteStep::Rename, AtomicWriteStep::SyncFolder}) {
    const auto label = ::testing::PrintToString(static_cast<int>(step));
    NewRun();
    Persistent("Data/PlayerData.txt", old_bytes);
    auto* mgr = BinaryDataMgr::GetInstance();
    ASSERT_TRUE((mgr->LoadTable<PlayerDataContainer, PlayerData>())) << label;
    mgr->GetTable<PlayerDataContainer>()->dataDic.Find(1)->Atk = 99;
    SetAtomicWriteFaultForTests([step](AtomicWriteStep at) { return at != step; });
    {
      engine::LogCapture log;
      EXPECT_FALSE(mgr->SaveTable()) << label;
    }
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
  BinaryDataMgr::SetPersistentDataPath({});
  Builtin("Binary/NodeData", Nodes({1}));
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE((mgr->LoadTable<NodeDataContainer, NodeData>()));
  engine::LogCapture log;
  EXPECT_FALSE(mgr->SaveTable());
  EXPECT_TRUE(log.Contains("tables not saved: no persistent data folder is set"));
}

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
  SetBuiltinBytesLoader({});
  const auto root = BuiltinAssetRoot();
  SetBuiltinAssetRoot(TABLES_BUILT_ASSETS);
  auto* mgr = BinaryDataMgr::GetInstance();
  engine::LogCapture log;
  const bool loaded = mgr->LoadInsConfigure();
  SetBuiltinAssetRoot(root);
  ASSERT_TRUE(loaded) << ::testing::PrintToString(log.Texts());
  const auto* enemies = mgr->GetTable<EnemyDataContainer>();
  ASSERT_NE(enemies, nullptr);
  ASSERT_NE(enemies->dataDic.Find(1000), nullptr);
  EXPECT_EQ(enemies->dataDic.Find(1000)->Node_Type, NodeType::Player);
  ASSERT_NE(mgr->GetTable<QualityDataContainer>(), nullptr);
  EXPECT_EQ(mgr->GetTable<QualityDataContainer>()->dataDic.Count(), 5u);
  for (auto* table : {static_cast<const TableContainerBase*>(mgr->GetTable<LevelDataContainer>()),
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
