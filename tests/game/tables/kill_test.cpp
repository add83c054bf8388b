// Kills a real writer of the tables at random moments and starts again each time, the way a
// phone ends an app mid-save: every restart must load the old file or the new one, whole, with
// nothing set aside and no built-in table read in its place.
//
//   tables_kill_test [--kills N] [--seed S] [--max-delay-ms M]
//
// A child process loads the player table from the persistent folder and saves it over and
// over, each save a new generation of the table whose size and contents follow from its
// number; before each save it tells the parent which generation it is about to write. The
// parent kills it with SIGKILL after a random delay, then loads the table as the next start
// would: it must be exactly the last generation announced or the one before it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

using namespace torchfall;

namespace {

// Generation g: 1 + g % 7 rows, names growing with g, so any mix of two generations shows.
PlayerDataContainer Generation(std::int32_t g) {
  PlayerDataContainer table;
  const int rows = 1 + g % 7;
  for (int i = 1; i <= rows; ++i) {
    PlayerData row;
    row.PlayerId = i;
    row.PlayerName =
        std::string(static_cast<std::size_t>(1 + (g * 37 + i) % 200), static_cast<char>('a' + i % 26));
    row.Atk = g;
    row.Mag = g + i;
    row.Def = -g;
    row.Hp = 1000 - i;
    table.dataDic.Add(i, row);
  }
  return table;
}

std::vector<std::byte> GenerationBytes(std::int32_t g) {
  return table_codec::EncodeTable(Generation(g), "PlayerId");
}

// One start of the game: a run state of its own (a fresh table manager), reading the built-in
// generation 0 and the persistent folder `dir`.
class Start {
 public:
  explicit Start(const std::filesystem::path& dir) : previous_(engine::RunState::MakeCurrent(&state_)) {
    SetBuiltinBytesLoader([](std::string_view path) -> std::optional<std::vector<std::byte>> {
      if (path == "Binary/PlayerData") {
        return GenerationBytes(0);
      }
      return std::nullopt;
    });
    BinaryDataMgr::SetPersistentDataPath(dir);
  }
  ~Start() { engine::RunState::MakeCurrent(previous_); }
  Start(const Start&) = delete;
  Start& operator=(const Start&) = delete;

 private:
  engine::RunState state_;
  engine::RunState* previous_;
};

[[noreturn]] void Writer(int announce, const std::filesystem::path& dir) {
  engine::Log::SetSink([](const engine::LogLine&) {});
  const Start start(dir);
  auto* mgr = BinaryDataMgr::GetInstance();
  if (!mgr->LoadTable<PlayerDataContainer, PlayerData>()) {
    std::_Exit(3);
  }
  auto* table = mgr->GetTable<PlayerDataContainer>();
  std::int32_t g = table->dataDic.Find(1)->Atk;
  for (;;) {
    ++g;
    table->dataDic = Generation(g).dataDic;
    if (::write(announce, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) {
      std::_Exit(4);
    }
    if (!mgr->SaveTable()) {
      std::_Exit(5);
    }
  }
}

struct Options {
  int kills = 20;
  unsigned seed = static_cast<unsigned>(std::random_device{}());
  int max_delay_ms = 30;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      return false;
    }
    const long value = std::strtol(argv[++i], nullptr, 10);
    if (arg == "--kills" && value > 0) {
      options.kills = static_cast<int>(value);
    } else if (arg == "--seed" && value >= 0) {
      options.seed = static_cast<unsigned>(value);
    } else if (arg == "--max-delay-ms" && value > 0) {
      options.max_delay_ms = static_cast<int>(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: tables_kill_test [--kills N] [--seed S] [--max-delay-ms M]\n");
    return 2;
  }
  char pattern[] = "/tmp/torchfall-kill-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::perror("tables_kill_test: mkdtemp");
    return 1;
  }
  const std::filesystem::path dir = pattern;
  engine::Log::SetSink([](const engine::LogLine&) {});

  auto fail = [&dir](const std::string& why) {
    std::fprintf(stderr, "tables_kill_test: %s (folder kept: %s)\n", why.c_str(), dir.c_str());
    return 1;
  };

  // The first run: the built-in table, saved as the game does at quit.
  {
    const Start start(dir);
    auto* mgr = BinaryDataMgr::GetInstance();
    if (!mgr->LoadTable<PlayerDataContainer, PlayerData>() || !mgr->SaveTable()) {
      return fail("the first save failed");
    }
  }

  std::mt19937 random(options.seed);
  std::uniform_int_distribution<int> delay_us(0, options.max_delay_ms * 1000);
  std::int32_t loaded = 0;
  int found_old = 0;  // killed before the rename of the save it had begun
  int found_new = 0;
  for (int kill = 1; kill <= options.kills; ++kill) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
      return fail("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
      return fail("fork failed");
    }
    if (child == 0) {
      ::close(pipe_fds[0]);
      Writer(pipe_fds[1], dir);
    }
    ::close(pipe_fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {
      return fail("kill " + std::to_string(kill) + ": the writer ended by itself with status " +
                  std::to_string(WEXITSTATUS(status)));
    }
    std::int32_t announced = loaded;
    std::int32_t g = 0;
    while (::read(pipe_fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) {
      announced = g;
    }
    ::close(pipe_fds[0]);

    // The next start.
    const Start start(dir);
    engine::LogCapture log;
    auto* mgr = BinaryDataMgr::GetInstance();
    const std::string place = "kill " + std::to_string(kill) + " (seed " + std::to_string(options.seed) + ")";
    if (!mgr->LoadTable<PlayerDataContainer, PlayerData>()) {
      return fail(place + ": the table did not load");
    }
    for (const auto& line : log.Lines()) {
      if (line.level == engine::LogLevel::Error || line.text.find("built-in table") != std::string::npos) {
        return fail(place + ": " + line.text);
      }
    }
    const auto* table = mgr->GetTable<PlayerDataContainer>();
    const std::int32_t now = table->dataDic.Find(1) != nullptr ? table->dataDic.Find(1)->Atk : -1;
    if (now != announced && now != announced - 1) {
      return fail(place + ": loaded generation " + std::to_string(now) + ", the writer was at " +
                  std::to_string(announced));
    }
    if (now < loaded || !(table->dataDic == Generation(now).dataDic)) {
      return fail(place + ": the file is not generation " + std::to_string(now) + " as written");
    }
    (now == announced ? found_new : found_old) += 1;
    loaded = now;
  }

  // A writer that comes after clears what the killed ones left.
  const Start start(dir);
  auto* mgr = BinaryDataMgr::GetInstance();
  if (!mgr->LoadTable<PlayerDataContainer, PlayerData>()) {
    return fail("the last load failed");
  }
  mgr->GetTable<PlayerDataContainer>()->dataDic = Generation(loaded + 1).dataDic;
  if (!mgr->SaveTable()) {
    return fail("the last save failed");
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir / "Data")) {
    if (entry.path().filename().string().starts_with(".")) {
      return fail("left behind: " + entry.path().filename().string());
    }
  }
  std::printf(
      "tables_kill_test: %d kills, %d found the old file and %d the new one, %d generations, seed %u\n",
      options.kills, found_old, found_new, loaded, options.seed);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
