// The battle's gravity and one whole tap.
//
// MapDown on a full 7 x 10 board of one-cell nodes, against a plain array of cell keys whose
// columns are compacted by one loop, the falls written to a reserved vector: the same result (every
// node's fall and the grid after it) with nothing around it. Two states: the full board, where
// nothing falls and the work is finding that out, and the board whose bottom row was just
// taken, where the 63 nodes above it fall one row each. Both sides of the second start each
// iteration from a copy of that state (a board assigned over one of the same size, an array
// copied).
//
// One tap on an enemy through a headless world with the game's tables and resources: the
// finger goes down on the enemy and comes up, one frame each, and the frames that follow run
// until the animation queue is idle: the exchange of blows, the queued fall, the round end with
// its fire and its scripts, the attack trigger, the HUD. No plain program does that work, so it
// is reported as a time per tap; the two idle frames beside it are the world's own cost of the
// frames a tap needs, for reading the tap's share.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/game_setup.h"
#include "common/ratio_reporter.h"
#include "engine/assets/paths.h"
#include "engine/core/installation.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/game_mgr.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/map_rules.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/nodes/player.h"
#include "game/nodes/soldier_ai.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

namespace {

using torchfall::BoardNode;
using torchfall::BoardState;
using torchfall::IntTwo;

constexpr std::int32_t kColumns = 7;
constexpr std::int32_t kRows = 10;
constexpr std::int32_t kCells = kColumns * kRows;

// Cell (x, y) is element x * kRows + y, as on the board; the key of the node there, or -1.
using PlainGrid = std::array<std::int32_t, kCells>;

struct PlainFall {
  std::int32_t key;
  std::int32_t column;
  std::int32_t from;
  std::int32_t to;
};

// Every node falls to the lowest free row of its column: one pass per column, from the bottom.
void PlainMapDown(PlainGrid& grid, std::vector<PlainFall>& falls) {
  falls.clear();
  for (std::int32_t x = 0; x < kColumns; ++x) {
    std::int32_t* column = grid.data() + x * kRows;
    std::int32_t next_free = 0;
    for (std::int32_t y = 0; y < kRows; ++y) {
      const std::int32_t key = column[y];
      if (key < 0) {
        continue;
      }
      if (y != next_free) {
        column[next_free] = key;
        column[y] = -1;
        falls.push_back({key, x, y, next_free});
      }
      ++next_free;
    }
  }
}

// The full board, then (when `without_bottom_row`) its bottom row taken off.
BoardState Board(bool without_bottom_row) {
  BoardState board(kColumns, kRows);
  for (std::int32_t x = 0; x < kColumns; ++x) {
    for (std::int32_t y = 0; y < kRows; ++y) {
      BoardNode node;
      node.Key = x * kRows + y;
      node.TableId = 1001;
      node.nodepos = {IntTwo{0, 0}};
      torchfall::PlaceNode(board, node, {x, y});
    }
  }
  if (without_bottom_row) {
    for (std::int32_t x = 0; x < kColumns; ++x) {
      torchfall::RemoveMap(board, x * kRows);
    }
  }
  // In the order MapDown sorts them, as on a board that has fallen before.
  board.m_Nodes = torchfall::NodeSort(board.m_Nodes);
  return board;
}

PlainGrid Grid(bool without_bottom_row) {
  PlainGrid grid{};
  for (std::int32_t i = 0; i < kCells; ++i) {
    grid[static_cast<std::size_t>(i)] = without_bottom_row && i % kRows == 0 ? -1 : i;
  }
  return grid;
}

void BM_MapDownFull(benchmark::State& state) {
  BoardState board = Board(false);
  for (auto _ : state) {
    std::vector<torchfall::NodeFall> falls = torchfall::MapDown(board);
    benchmark::DoNotOptimize(falls);
  }
}
BENCHMARK(BM_MapDownFull);

void BM_PlainMapDownFull(benchmark::State& state) {
  PlainGrid grid = Grid(false);
  std::vector<PlainFall> falls;
  falls.reserve(kCells);
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.data());
    PlainMapDown(grid, falls);
    benchmark::DoNotOptimize(falls.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainMapDownFull);

void BM_MapDownBottomRowGone(benchmark::State& state) {
  const BoardState start = Board(true);
  BoardState board = start;
  for (auto _ : state) {
    board = start;
    std::vector<torchfall::NodeFall> falls = torchfall::MapDown(board);
    if (falls.size() != static_cast<std::size_t>(kCells - kColumns)) {
      state.SkipWithError("the board did not fall as it should");
      break;
    }
    benchmark::DoNotOptimize(falls);
  }
}
BENCHMARK(BM_MapDownBottomRowGone);

void BM_PlainMapDownBottomRowGone(benchmark::State& state) {
  const PlainGrid start = Grid(true);
  PlainGrid grid = start;
  std::vector<PlainFall> falls;
  falls.reserve(kCells);
  for (auto _ : state) {
    grid = start;
    benchmark::DoNotOptimize(grid.data());
    PlainMapDown(grid, falls);
    if (falls.size() != static_cast<std::size_t>(kCells - kColumns)) {
      state.SkipWithError("the plain grid did not fall as it should");
      break;
    }
    benchmark::DoNotOptimize(falls.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainMapDownBottomRowGone);

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The strongest boss, 160 HP: it outlives every tap, its HP put back before each one.
constexpr std::int32_t kTappedEnemy = 1103;

// The game's run, headless, with a battle whose board holds one boss on the floor.
class HeadlessBattle {
 public:
  HeadlessBattle() {
    world_.Service<engine::PlatformService>().Attach(&platform_);
    engine::Random::SetSeed(1);
    engine::Paths::SetAssetRoot(TORCHFALL_BENCH_ASSETS);
    engine::Paths::UseFreshTemporaryPersistentPath();
    torchfall::SetBuiltinAssetRoot(engine::Paths::AssetRoot());
    engine::Input::Service();
    if (!torchfall::BinaryDataMgr::GetInstance()->LoadInsConfigure()) {
      error_ = "the tables did not load";
      return;
    }
    auto* game = engine::GameObject::Create("GameMgr")->AddComponent<torchfall::GameMgr>();
    battle_ = game->GameStart();
    if (battle_ == nullptr) {
      error_ = "the battle did not start";
      return;
    }
    torchfall::EnemyManager& owner = *battle_->EnemyMgr;
    for (engine::GameObject* node : owner.m_Nodes()) {
      owner.ForgetNode(node);
      engine::DestroyImmediate(node);
    }
    engine::GameObject* boss = owner.InsEnemyNode(kTappedEnemy, 0, false, true, true, true);
    if (boss == nullptr) {
      error_ = "the boss could not be made";
      return;
    }
    owner.AddMap(boss, 2, 0);
    boss_ = boss->GetComponent<torchfall::SoldierAi>();
    at_ = engine::Input::WorldToScreen(battle_->MapMgr->CellWorldPosition({2, 0})).xy();
    Settle();
  }

  [[nodiscard]] const char* Error() const { return error_; }

  void Frame() {
    platform_.AdvanceClock(kFrameSeconds);
    loop_.RunFrame(kFrameSeconds);
  }

  // Returns false when the tap did not come to rest or did not fight.
  bool Tap() {
    boss_->SetCurHP(boss_->GetHpMax());
    torchfall::Player* player = battle_->GetPlayer();
    player->SetCurHP(player->GetHpMax());
    const std::int32_t rounds = battle_->m_BattleData.RoundCount;
    platform_.InjectDown(at_);
    Frame();
    platform_.InjectUp(at_);
    Frame();
    return Settle() && battle_->m_BattleData.RoundCount == rounds + 1;
  }

 private:
  bool Settle() {
    for (int frame = 0; frame < 600; ++frame) {
      if (!battle_->TweenMgr->IsAnimating() && battle_->TweenMgr->Waiting() == 0) {
        return true;
      }
      Frame();
    }
    return false;
  }

  const app::GameInstallation game_;
  // The nodes' pictures are decoded as the game decodes them.
  const engine::Installation<engine::ImageDecoder> image_decoder_{engine::sdl::MakeImageDecoder()};
  engine::World world_;
  engine::FrameLoop loop_{world_};
  engine::HeadlessPlatform platform_;
  torchfall::BattleMgr* battle_ = nullptr;
  torchfall::SoldierAi* boss_ = nullptr;
  engine::Vector2 at_{};
  const char* error_ = nullptr;
};

void BM_TapThroughHeadlessWorld(benchmark::State& state) {
  HeadlessBattle battle;
  if (battle.Error() != nullptr) {
    state.SkipWithError(battle.Error());
    return;
  }
  for (auto _ : state) {
    if (!battle.Tap()) {
      state.SkipWithError("a tap did not fight or did not come to rest");
      break;
    }
  }
}
BENCHMARK(BM_TapThroughHeadlessWorld)->Unit(benchmark::kMicrosecond);

void BM_TwoIdleFrames(benchmark::State& state) {
  HeadlessBattle battle;
  if (battle.Error() != nullptr) {
    state.SkipWithError(battle.Error());
    return;
  }
  for (auto _ : state) {
    battle.Frame();
    battle.Frame();
  }
}
BENCHMARK(BM_TwoIdleFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_MapDownFull", "BM_PlainMapDownFull",
        "MapDown / plain array loop (full 7 x 10 board, nothing falls)"},
       {"BM_MapDownBottomRowGone", "BM_PlainMapDownBottomRowGone",
        "MapDown / plain array loop (7 x 10 board, bottom row gone: 63 falls of one row)"},
       {"BM_TapThroughHeadlessWorld", "", "one tap on an enemy through a headless world"},
       {"BM_TwoIdleFrames", "", "two idle frames of the same world"}});
}
