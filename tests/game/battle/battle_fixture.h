/*
 * Prepares all that a battle needs before a test body runs. The constructor attaches the platform,
 * writes the JSON files and pictures into a temporary asset root, and answers builtin byte
 * requests from a map in memory. A test then adds rows with Enemy, Level and Node, and Start
 * encodes the containers into that map, loads them through BinaryDataMgr and returns the running
 * battle. Rows have to be added before Start, since that is where the containers are encoded.
 */
#pragma once
// A battle in a world of its own: the headless platform, the game's components, the battle
// resource of the game with a plain node resource, and tables built in the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/asset_fixture.h"
#include "engine/assets/image_decoder.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"
#include "game/tables/table_codec.h"

using namespace torchfall;

class BattleFixture : public ::testing::Test {
 protected:
  BattleFixture() {
    world.Service<engine::PlatformService>().Attach(&platform);
    std::ifstream source(std::filesystem::path(TORCHFALL_SOURCE_DIR) / "assets" / "Mgr" / "BattleMgr.json");
    assets.Write("Mgr/BattleMgr.json", std::string(std::istreambuf_iterator<char>(source), {}));
    std::ifstream floor(std::filesystem::path(TORCHFALL_SOURCE_DIR) / "assets" / "Enemy" / "Floor.json");
    assets.Write("Enemy/Floor.json", std::string(std::istreambuf_iterator<char>(floor), {}));
    assets.Write("Node/Plain.json", R"({ "name": "Plain" })");
    // The battle's HUD draws with the game's UI pictures.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TORCHFALL_SOURCE_DIR) /
                                                                 "assets" / "Sprite" / "UI")) {
      std::ifstream picture(entry.path(), std::ios::binary);
      assets.Write("Sprite/UI/" + entry.path().filename().string(),
                   std::string(std::istreambuf_iterator<char>(picture), {}));
    }
    // The loader holds its own copy of the shared pointer, so the map lives as long as the loader
    // does. Both point at one map, so tables written later by Table are found too; a path that is
    // not in it gives nullopt.
    auto builtin = builtin_;
    torchfall::SetBuiltinBytesLoader(
        [builtin](std::string_view path) -> std::optional<std::vector<std::byte>> {
          const auto it = builtin->find(std::string(path));
          return it == builtin->end() ? std::nullopt : std::optional(it->second);
        });
    // The one-cell shape that Enemy uses by default, so most tests need no Node call.
    Node(1, {{0, 0}});
  }
  // The loader is set through a free function and would outlast this object, so an empty one takes
  // its place.
  ~BattleFixture() override { torchfall::SetBuiltinBytesLoader({}); }

  // A file of the game's assets, copied as it is into the test's asset root.
  void CopyAsset(const std::string& path) {
    std::ifstream file(std::filesystem::path(TORCHFALL_SOURCE_DIR) / "assets" / path, std::ios::binary);
    assets.Write(path, std::string(std::istreambuf_iterator<char>(file), {}));
  }

  // Stores the encoded rows under the path the loader is asked for. A second call for the same
  // record type replaces the entry, which lets Start run again after more rows were added.
  template <class C>
  void Table(const C& container) {
    (*builtin_)["Binary/" + std::string(C::Record::kName)] =
        table_codec::EncodeTable(container, C::kKeyField);
  }
  void Node(std::int32_t id, std::vector<torchfall::IntTwo> shape) {
    torchfall::NodeData row;
    row.NodeId = id;
    row.NodePos = std::move(shape);
    nodes.dataDic.Add(id, row);
  }
  // The load path and the name together give "Node/Plain", the resource written by the
  // constructor.
  void Enemy(std::int32_t id, std::int32_t nodeId = 1) {
    torchfall::EnemyData row;
    row.EnemyId = id;
    row.NodeID = nodeId;
    row.NodeLoadPath = "Node/";
    row.NodeName = "Plain";
    row.HpMax = 10;
    row.Hp = 10;
    enemies.dataDic.Add(id, row);
  }
  // The two lists run in parallel: ids {7, 9} with counts {2, 1} mean two of enemy 7 and one of
  // enemy 9. A boss id that is in no enemy table gives a level without a boss.
  void Level(std::int32_t id, std::vector<std::int32_t> ids, std::vector<std::int32_t> counts,
             std::int32_t boss) {
    torchfall::LevelData row;
    row.LevelId = id;
    row.InsEnemyID = std::move(ids);
    row.InsEnemyCount = std::move(counts);
    row.InsBossID = boss;
    levels.dataDic.Add(id, row);
  }

  // Loads the tables built so far and starts a battle under a new game manager.
  BattleMgr* Start() {
    Table(enemies);
    Table(levels);
    Table(nodes);
    Table(weapons);
    Table(PropDataContainer{});
    Table(qualities);
    Table(entries);
    BinaryDataMgr* tables = BinaryDataMgr::GetInstance();
    // EXPECT and not ASSERT, because ASSERT returns without a value and Start has one to return.
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((tables->LoadTable<EnemyDataContainer, EnemyData>()));
    EXPECT_TRUE((tables->LoadTable<LevelDataContainer, LevelData>()));
    EXPECT_TRUE((tables->LoadTable<NodeDataContainer, NodeData>()));
    EXPECT_TRUE((tables->LoadTable<WeaponDataContainer, WeaponData>()));
    EXPECT_TRUE((tables->LoadTable<PropDataContainer, PropData>()));
    EXPECT_TRUE((tables->LoadTable<QualityDataContainer, QualityData>()));
    EXPECT_TRUE((tables->LoadTable<EntryDataContainer, EntryData>()));
    game_mgr = engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    return game_mgr->GameStart();
  }

  // The table ids of the nodes on the board, in the order they were spawned.
  std::vector<std::int32_t> SpawnedIds(const BattleMgr& battle) const {
    // Sorted by key, so the result does not depend on how the board stores its nodes.
    std::vector<std::pair<std::int32_t, std::int32_t>> by_key;
    for (const BoardNode& node : battle.EnemyMgr->GetBoard().m_Nodes) {
      by_key.emplace_back(node.Key, node.TableId);
    }
    std::sort(by_key.begin(), by_key.end());
    std::vector<std::int32_t> ids;
    ids.reserve(by_key.size());
    for (const auto& [key, id] : by_key) {
      ids.push_back(id);
    }
    return ids;
  }

  // Members are destroyed in reverse order, so the decoder and the game installation exist before
  // the world and outlast it, and the loop goes before the world it refers to.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  test_assets::TempAssetRoot assets;
  std::shared_ptr<std::map<std::string, std::vector<std::byte>>> builtin_ =
      std::make_shared<std::map<std::string, std::vector<std::byte>>>();
  EnemyDataContainer enemies;
  LevelDataContainer levels;
  NodeDataContainer nodes;
  WeaponDataContainer weapons;
  QualityDataContainer qualities;
  EntryDataContainer entries;
  GameMgr* game_mgr = nullptr;
};
