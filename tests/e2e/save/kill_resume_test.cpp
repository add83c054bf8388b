// A run killed without warning (SIGKILL, as a phone kills a game in the background) and
// resumed gives the same board, statistics and player as the same actions played without the
// kill. The game binary is driven through `--play -`: one process plays every action; another
// plays the first part and is killed, and a third resumes and plays the rest.
//
// The actions come from an ActionSource, which sees the board before each action: here seeded
// random gestures; an automatic player can stand in its place. What is compared is the runner's
// text: every answer of the actions after the split (the board before each, the nodes asked
// about) and the board, stats and player at the end. TORCHFALL_RESUME_SEEDS and
// TORCHFALL_RESUME_ACTIONS make the run longer (the default is the short one of scripts/test;
// scripts/resume-proof runs 20 seeds of 300 actions).

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The board is ten rows; `board` answers one line a row.
constexpr int kBoardRows = 10;
// A command that answers nothing within this time has hung the game.
constexpr int kAnswerTimeoutMs = 120'000;

int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// One game process reading commands from a pipe and answering on another.
class GameProcess {
 public:
  GameProcess(const fs::path& data, std::uint32_t seed) {
    std::array<int, 2> to_game{};
    std::array<int, 2> from_game{};
    if (pipe(to_game.data()) != 0 || pipe(from_game.data()) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_game[0], STDIN_FILENO);
      dup2(from_game[1], STDOUT_FILENO);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      for (int fd : {to_game[0], to_game[1], from_game[0], from_game[1], null}) {
        close(fd);
      }
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      const std::string seed_text = std::to_string(seed);
      const std::string data_text = data.string();
      execl(TORCHFALL_BINARY, TORCHFALL_BINARY, "--headless", "--seed", seed_text.c_str(), "--data-dir",
            data_text.c_str(), "--assets", TORCHFALL_BUILT_ASSETS, "--play", "-",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_game[0]);
    close(from_game[1]);
    in_ = to_game[1];
    out_ = from_game[0];
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (in_ >= 0) {
      close(in_);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) {
      close(out_);
    }
  }

  void Send(const std::string& line) const {
    const std::string text = line + "\n";
    ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size())) << line;
  }

  // The next answer line; none when the game ended or hung.
  std::optional<std::string> Line() {
    while (true) {
      if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      pollfd wait{out_, POLLIN, 0};
      if (poll(&wait, 1, kAnswerTimeoutMs) <= 0) {
        return std::nullopt;
      }
      std::array<char, 4096> chunk{};
      const ssize_t got = read(out_, chunk.data(), chunk.size());
      if (got <= 0) {
        return std::nullopt;
      }
      buffer_.append(chunk.data(), static_cast<std::size_t>(got));
    }
  }

  // Sends a command and reads `lines` answer lines, one text, which the transcript keeps.
  std::string Ask(const std::string& command, int lines) {
    Send(command);
    std::string answer;
    for (int i = 0; i < lines; ++i) {
      std::optional<std::string> line = Line();
      if (!line) {
        ADD_FAILURE() << "no answer to " << command;
        return answer;
      }
      answer += *line + "\n";
    }
    transcript_ += command + "\n" + answer;
    return answer;
  }

  // Every command asked and its answer, in order.
  [[nodiscard]] const std::string& Transcript() const { return transcript_; }

  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
  std::string transcript_;
};

// The board's answer as rows of cells, top row first.
std::vector<std::vector<std::string>> Cells(const std::string& board) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(board);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream cells(line);
    rows.emplace_back();
    for (std::string cell; cells >> cell;) {
      rows.back().push_back(cell);
    }
  }
  return rows;
}

// What plays the run: given the board, the commands of the next action (a gesture and what
// completes it, as a press on the panel it opens). An action never spans the kill.
class ActionSource {
 public:
  ActionSource() = default;
  ActionSource(const ActionSource&) = delete;
  ActionSource& operator=(const ActionSource&) = delete;
  virtual ~ActionSource() = default;
  virtual std::vector<std::string> Next(GameProcess& game, const std::string& board) = 0;
};

// Taps and drags on occupied cells, and on a weapon's panel the equip or the smelt button.
class RandomGestures final : public ActionSource {
 public:
  explicit RandomGestures(std::uint32_t seed) : random_(seed) {}

  std::vector<std::string> Next(GameProcess& game, const std::string& board) override {
    const std::vector<std::vector<std::string>> rows = Cells(board);
    std::vector<std::pair<int, int>> occupied;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        if (rows[r][c] != ".") {
          occupied.emplace_back(static_cast<int>(c), static_cast<int>(rows.size() - 1 - r));
        }
      }
    }
    if (occupied.empty()) {
      return {};
    }
    const auto [c, r] = occupied[Pick(occupied.size())];
    if (Pick(5) == 0) {
      const auto [tc, tr] = occupied[Pick(occupied.size())];
      return {fmt::format("drag {} {} {} {}", c, r, tc, tr)};
    }
    const std::string node = game.Ask(fmt::format("node {} {}", c, r), 1);
    if (node.find("Kind=Weapon") != std::string::npos) {
      return {fmt::format("tap {} {}", c, r), Pick(2) == 0 ? "press EquipButton" : "press UseButton"};
    }
    return {fmt::format("tap {} {}", c, r)};
  }

 private:
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::mt19937 random_;
};

// Whether the battle has ended, asked after whatever the last action printed ("empty C R",
// "none PATH"), which is passed over: it waits for the action to be done.
bool Over(GameProcess& game) {
  game.Send("gameover");
  while (std::optional<std::string> line = game.Line()) {
    if (*line == "yes" || *line == "no") {
      return *line == "yes";
    }
  }
  ADD_FAILURE() << "the game stopped answering";
  return true;
}

// Plays `count` actions from the source on a game that stands in a battle; stops early at the
// game over. Returns how many it played.
int PlayActions(GameProcess& game, ActionSource& source, int count) {
  int played = 0;
  for (; played < count; ++played) {
    if (Over(game)) {
      break;
    }
    const std::string board = game.Ask("board", kBoardRows);
    for (const std::string& command : source.Next(game, board)) {
      game.Send(command);
    }
  }
  return played;
}

// The run at the end; `gameover` first so an ended run says so instead of "no battle". The
// random generator's draws show a resumed run carries on with the same numbers.
std::string Finish(GameProcess& game) {
  if (Over(game)) {
    return "game over\n";
  }
  return game.Ask("board", kBoardRows) + game.Ask("stats", 1) + game.Ask("player", 1) +
         game.Ask("powers", 1) + game.Ask("fire", 1) + game.Ask("random", 1);
}

fs::path FreshFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / fmt::format("torchfall-resume-{}-{}", getpid(), name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(KillResume, ResumedRunEqualsUninterruptedRun) {
  const int seeds = EnvNumber("TORCHFALL_RESUME_SEEDS", 3);
  const int actions = EnvNumber("TORCHFALL_RESUME_ACTIONS", 40);
  const auto start = std::chrono::steady_clock::now();
  int compared = 0;
  int ended_first = 0;
  int ended_second = 0;
  int played_in_all = 0;
  for (int s = 1; s <= seeds; ++s) {
    const auto seed = static_cast<std::uint32_t>(s * 7919);
    const int split =
        1 + static_cast<int>(std::mt19937(seed + 1)() % static_cast<std::uint32_t>(actions - 1));
    SCOPED_TRACE(fmt::format("seed {}, {} actions, killed after {}", seed, actions, split));

    const fs::path whole_data = FreshFolder(fmt::format("whole-{}", s));
    std::string whole;
    int whole_played = 0;
    {
      GameProcess game(whole_data, seed);
      ASSERT_EQ(game.Ask("start", 0), "");
      RandomGestures source(seed);
      // In two parts from one source, as the split run plays them: the transcript of the second
      // is what the resumed run must answer.
      whole_played = PlayActions(game, source, split);
      const std::size_t resumed_from = game.Transcript().size();
      if (whole_played == split) {
        whole_played += PlayActions(game, source, actions - split);
      }
      whole = game.Transcript().substr(resumed_from);
      whole += Finish(game);
    }

    const fs::path split_data = FreshFolder(fmt::format("split-{}", s));
    RandomGestures source(seed);
    int first = 0;
    {
      GameProcess game(split_data, seed);
      game.Send("start");
      first = PlayActions(game, source, split);
      Over(game);  // the last action has settled and its run is on disk
      game.Kill();
    }
    std::string resumed;
    {
      GameProcess game(split_data, seed);
      const std::string answer = game.Ask("resume", 1);
      if (first < split) {
        // The run ended in the first part: its saved run went with it.
        EXPECT_EQ(answer, "no saved run\n");
        resumed = "game over\n";
      } else {
        ASSERT_EQ(answer, "resumed\n");
        const std::size_t resumed_from = game.Transcript().size();
        PlayActions(game, source, actions - split);
        resumed = game.Transcript().substr(resumed_from);
        resumed += Finish(game);
      }
    }
    EXPECT_EQ(resumed, whole);
    ++compared;
    played_in_all += whole_played;
    ended_first += first < split ? 1 : 0;
    ended_second += first == split && whole_played < actions ? 1 : 0;
    fs::remove_all(whole_data);
    fs::remove_all(split_data);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%d seeds of %d actions compared (%d actions played); runs ended before the kill: %d, "
      "after the resume: %d; %.0f s\n",
      compared, actions, played_in_all, ended_first, ended_second, seconds);
}

}  // namespace
