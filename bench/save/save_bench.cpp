// The save after an action: the whole run of a full 7 x 10 board (capture, encode, and the
// atomic write with its fsyncs) against writing the same number of bytes through the same
// atomic path. The ratio is what knowing the run costs on top of putting its bytes on disk.
// Two more pairs split the save: our part (capture and encode, no disk) against the atomic
// write, and the atomic write against the same file steps without the two fsyncs, which is
// what the disk's flush costs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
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
#include "game/save/run_capture.h"
#include "game/save/run_store.h"
#include "game/tables/binary_data_awake.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

namespace {

// An enemy with a script row (the dark-state boost), so every node carries script state.
constexpr std::int32_t kBoardEnemy = 1001;

// The game's run, headless, with a battle whose board is full.
class FullBoard {
 public:
  FullBoard() {
    world_.Service<engine::PlatformService>().Attach(&platform_);
    engine::Random::SetSeed(1);
    engine::Paths::SetAssetRoot(TORCHFALL_BENCH_ASSETS);
    data_folder_ = engine::Paths::UseFreshTemporaryPersistentPath();
    torchfall::SetBuiltinAssetRoot(engine::Paths::AssetRoot());
    torchfall::BinaryDataMgr::SetPersistentDataPath(engine::Paths::PersistentDataPath());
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
    const torchfall::BoardState& board = owner.GetBoard();
    for (std::int32_t x = 0; x < board.MapSizeX; ++x) {
      for (std::int32_t y = 0; y < board.MapSizeY; ++y) {
        engine::GameObject* node = owner.InsEnemyNode(kBoardEnemy, 0, false, true, true, true);
        if (node == nullptr) {
          error_ = "an enemy could not be made";
          return;
        }
        owner.AddMap(node, x, y);
      }
    }
    if (owner.GetBoard().m_Nodes.size() !=
        static_cast<std::size_t>(board.MapSizeX) * static_cast<std::size_t>(board.MapSizeY)) {
      error_ = "the board is not full";
      return;
    }
    std::string why;
    if (std::optional<torchfall::RunSnapshot> run = torchfall::CaptureRun(*battle_, why)) {
      bytes_ = torchfall::EncodeRun(*run);
    } else {
      error_ = "the run could not be captured";
    }
    baseline_path_ = torchfall::SavedRunPath().parent_path() / "same-bytes";
  }

  FullBoard(const FullBoard&) = delete;
  FullBoard& operator=(const FullBoard&) = delete;
  // The run's folder goes with the bench; nothing is left in the temporary folder.
  ~FullBoard() {
    std::error_code ignored;
    std::filesystem::remove_all(data_folder_, ignored);
  }

  [[nodiscard]] const char* Error() const { return error_; }
  [[nodiscard]] bool Save() const { return torchfall::SaveRun(*battle_); }
  // Our part of the save: the run captured from the battle and encoded, nothing written.
  [[nodiscard]] std::size_t CaptureAndEncode() const {
    std::string why;
    std::optional<torchfall::RunSnapshot> run = torchfall::CaptureRun(*battle_, why);
    return run ? torchfall::EncodeRun(*run).size() : 0;
  }
  [[nodiscard]] bool WriteSameBytes() const {
    return torchfall::WriteRunFile(baseline_path_, bytes_, nullptr);
  }
  // The atomic path's file steps (a new file, its bytes, the rename) without the two fsyncs.
  [[nodiscard]] bool WriteSameBytesUnsynced() const {
    std::filesystem::path temp = baseline_path_;
    temp += ".unsynced";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      return false;
    }
    const bool written = ::write(fd, bytes_.data(), bytes_.size()) == static_cast<ssize_t>(bytes_.size());
    return ::close(fd) == 0 && written && ::rename(temp.c_str(), baseline_path_.c_str()) == 0;
  }
  [[nodiscard]] std::size_t Bytes() const { return bytes_.size(); }

 private:
  const app::GameInstallation game_;
  const engine::Installation<engine::ImageDecoder> image_decoder_{engine::sdl::MakeImageDecoder()};
  engine::World world_;
  engine::FrameLoop loop_{world_};
  engine::HeadlessPlatform platform_;
  std::filesystem::path data_folder_;
  torchfall::BattleMgr* battle_ = nullptr;
  std::vector<std::byte> bytes_;
  std::filesystem::path baseline_path_;
  const char* error_ = nullptr;
};

FullBoard& Board() {
  static FullBoard board;
  return board;
}

void BM_SaveFullBoard(benchmark::State& state) {
  if (Board().Error() != nullptr) {
    state.SkipWithError(Board().Error());
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    if (!Board().Save()) {
      state.SkipWithError("the run was not saved");
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(Board().Bytes());
}
BENCHMARK(BM_SaveFullBoard)->Unit(benchmark::kMicrosecond);

void BM_CaptureAndEncode(benchmark::State& state) {
  if (Board().Error() != nullptr) {
    state.SkipWithError(Board().Error());
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    if (Board().CaptureAndEncode() != Board().Bytes()) {
      state.SkipWithError("the run was not captured as before");
      break;
    }
  }
}
BENCHMARK(BM_CaptureAndEncode)->Unit(benchmark::kMicrosecond);

void BM_WriteSameBytesUnsynced(benchmark::State& state) {
  if (Board().Error() != nullptr) {
    state.SkipWithError(Board().Error());
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    if (!Board().WriteSameBytesUnsynced()) {
      state.SkipWithError("the bytes were not written");
      break;
    }
  }
}
BENCHMARK(BM_WriteSameBytesUnsynced)->Unit(benchmark::kMicrosecond);

void BM_WriteSameBytesAtomically(benchmark::State& state) {
  if (Board().Error() != nullptr) {
    state.SkipWithError(Board().Error());
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    if (!Board().WriteSameBytes()) {
      state.SkipWithError("the bytes were not written");
      break;
    }
  }
}
BENCHMARK(BM_WriteSameBytesAtomically)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  try {
    return bench::RunWithRatios(argc, argv,
                                {{"BM_SaveFullBoard", "BM_WriteSameBytesAtomically",
                                  "save of a full 7 x 10 board / the same bytes written atomically"},
                                 {"BM_CaptureAndEncode", "BM_WriteSameBytesAtomically",
                                  "capture and encode of a full board / its bytes written atomically"},
                                 {"BM_WriteSameBytesAtomically", "BM_WriteSameBytesUnsynced",
                                  "atomic write with fsyncs / the same file steps without them"},
                                 {"BM_SaveFullBoard", "", "save of a full 7 x 10 board"},
                                 {"BM_CaptureAndEncode", "", "capture and encode of a full board"},
                                 {"BM_WriteSameBytesAtomically", "", "the same bytes written atomically"},
                                 {"BM_WriteSameBytesUnsynced", "", "the same file steps without fsync"}});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_save: %s\n", error.what());
    return 1;
  }
}
