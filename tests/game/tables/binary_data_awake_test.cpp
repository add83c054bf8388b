/*
 * Checks that adding the BinaryDataAwake component loads the tables at once, and that quitting the
 * application writes them to the persistent folder byte for byte as they were built in.
 */
#include "game/tables/binary_data_awake.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "table_env.h"
#include "test_bytes.h"

using namespace torchfall;

namespace {

class BinaryDataAwakeTest : public TableEnv {};

}  // namespace

TEST_F(BinaryDataAwakeTest, LoadsTheTablesWhenCreatedAndSavesThemOnQuit) {
  Builtin("Binary/BinaryCon", TestBytes().I(1).S("NodeData").S("NodeDataContainer").Get());
  // One row: key field NodeId, id 3, and one cell at 0,0.
  const auto nodes = TestBytes().I(1).S("NodeId").I(3).I(1).I(0).I(0).Get();
  Builtin("Binary/NodeData", nodes);
  engine::GameObject* boot = engine::GameObject::Create("Boot");
  boot->AddComponent<BinaryDataAwake>();
  ASSERT_NE(BinaryDataMgr::GetInstance()->GetTable<NodeDataContainer>(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Data" / "NodeData.txt"));
  world_->RunApplicationQuit();
  EXPECT_EQ(ReadPersistent("Data/NodeData.txt"), nodes);
}
