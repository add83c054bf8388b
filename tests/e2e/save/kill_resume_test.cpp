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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/save/run_format.h"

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

std::vector<std::byte> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> bytes(text.size());
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

void PutFile(const fs::path& file, const std::vector<std::byte>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The tables' digest a run was written with: the string at the head of its TABL section.
std::string DigestOf(const std::vector<std::byte>& bytes) {
  constexpr std::size_t kAt = sizeof torchfall::kRunMagic + 8 + 8;
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + kAt, 4);
  return {reinterpret_cast<const char*>(bytes.data()) + kAt + 4, length};
}

// Hostile runs in the place of a good one: each is refused at once with its reason, kept aside
// byte for byte, and a new run starts. Some fail the reader, some only the rebuild.
TEST(HostileRun, EachIsRefusedAtOnceKeptAsideAndANewRunStarts) {
  using namespace torchfall;
  const fs::path good_data = FreshFolder("good");
  {
    GameProcess game(good_data, 11);
    game.Send("start");
    ASSERT_EQ(game.Ask("stats", 1).substr(0, 11), "RoundCount=");
  }
  const std::vector<std::byte> good = FileBytes(good_data / "Run" / "current");
  ASSERT_GT(good.size(), 16u);
  const std::string digest = DigestOf(good);
  const RunReadResult read = DecodeRun(good, digest);
  ASSERT_TRUE(read.Run) << read.Error.Message;
  const RunSnapshot run = *read.Run;
  ASSERT_FALSE(run.Nodes.empty());
  ASSERT_FALSE(run.Board.m_Nodes.empty());
  ASSERT_FALSE(run.Handlers.empty());
  // A refusal the rebuild finds comes after the battle is made, which a good resume takes too
  // (a tenth of a second and more in a sanitized build): that is allowed on top of the 0.1 s.
  double making = 0;
  {
    GameProcess game(good_data, 11);
    game.Ask("random", 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(game.Ask("resume", 1), "resumed\n");
    making = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("a good run resumed in %.1f ms\n", making * 1000);
  }

  const struct {
    std::string name;
    std::function<std::vector<std::byte>()> make;
    std::string says;
    bool rebuilt = false;  // found when the battle is made again
  } cases[] = {
      {"a version-1 draw count of 2^63",
       [&run] {
         RunSnapshot bad = run;
         bad.Random = {bad.Random.seed, std::uint64_t{1} << 63, {}};
         return EncodeRun(bad, 1);
       },
       "section RAND: field draws"},
      {"2^31 - 1 rounds",
       [&run] {
         RunSnapshot bad = run;
         bad.Stats.RoundCount = 2147483647;
         return EncodeRun(bad);
       },
       "section STAT: field RoundCount"},
      {"level 0",
       [&run] {
         RunSnapshot bad = run;
         bad.Stats.LevelCount = 0;
         return EncodeRun(bad);
       },
       "section STAT: field LevelCount: 0"},
      {"level 10^9",
       [&run] {
         RunSnapshot bad = run;
         bad.Stats.LevelCount = 1'000'000'000;
         return EncodeRun(bad);
       },
       "field LevelCount 1000000000 is no row of the level table", true},
      {"fire level -100",
       [&run] {
         RunSnapshot bad = run;
         bad.Fire.FireLevel = -100;
         return EncodeRun(bad);
       },
       "section FIRE: field FireLevel: -100"},
      {"a negative m_RandomID",
       [&run] {
         RunSnapshot bad = run;
         bad.RandomID = -3;
         return EncodeRun(bad);
       },
       "section LEVL: field m_RandomID: -3"},
      {"a board node of another id",
       [&run] {
         RunSnapshot bad = run;
         bad.Board.m_Nodes[0].TableId += 1;
         return EncodeRun(bad);
       },
       "section BORD: the board's node"},
      {"an unknown script class",
       [&run] {
         RunSnapshot bad = run;
         SavedNode& node = bad.Nodes[0];
         node.Rows.push_back({});
         node.Rows.back().Row.InterfaceType = {"OnClick"};
         node.Rows.back().Row.InterfaceAction = {"NoSuchScript"};
         node.Rows.back().Row.InterfaceValue = {""};
         node.Rows.back().Scripts.resize(1);
         return EncodeRun(bad);
       },
       "the script class \"NoSuchScript\" is none of the game's", true},
      {"an unknown node id",
       [&run] {
         RunSnapshot bad = run;
         const std::int32_t key = bad.Board.m_Nodes[0].Key;
         bad.Board.m_Nodes[0].TableId = 987654;
         for (SavedNode& node : bad.Nodes) {
           node.TableId = node.Key == key ? 987654 : node.TableId;
         }
         return EncodeRun(bad);
       },
       "id 987654 is no row of its kind's table", true},
      {"a handler out of range",
       [&run] {
         RunSnapshot bad = run;
         for (SavedHandlerList& list : bad.Handlers) {
           for (SavedHandler& handler : list.Handlers) {
             if (handler.Owner != kHandlerOfFire) {
               handler.Index = 9999;
             }
           }
         }
         return EncodeRun(bad);
       },
       "which the run does not have", true},
      {"an unknown trigger kind",
       [&run] {
         RunSnapshot bad = run;
         bad.Handlers[0].Kind = "OnNothing";
         return EncodeRun(bad);
       },
       "handlers of \"OnNothing\", which is no trigger kind", true},
      {"one changed byte",
       [&good] {
         std::vector<std::byte> bad = good;
         bad[bad.size() / 2] ^= std::byte{0x10};
         return bad;
       },
       "the checksum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = FreshFolder("hostile");
    fs::create_directories(data / "Run");
    const std::vector<std::byte> bytes = c.make();
    PutFile(data / "Run" / "current", bytes);
    GameProcess game(data, 11);
    game.Ask("random", 1);  // the game is up
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = game.Ask("resume", 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer.rfind("no saved run: ", 0), 0u) << answer;
    EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
    // A loaded machine stretches the making of a battle unevenly: a hang is what this catches.
    EXPECT_LT(seconds, 0.1 + (c.rebuilt ? 4 * making : 0.0)) << answer;
    EXPECT_FALSE(fs::exists(data / "Run" / "current"));
    int kept = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "Run")) {
      if (entry.path().filename().string().starts_with("current.corrupt-")) {
        ++kept;
        EXPECT_EQ(FileBytes(entry.path()), bytes);
      }
    }
    EXPECT_EQ(kept, 1);
    game.Send("start");
    EXPECT_EQ(game.Ask("stats", 1).substr(0, 25), "RoundCount=0 LevelCount=1");
    EXPECT_TRUE(fs::is_regular_file(data / "Run" / "current"));
    std::printf("%s: refused in %.1f ms\n", c.name.c_str(), seconds * 1000);
    fs::remove_all(data);
  }
  fs::remove_all(good_data);
}

// A run written by the version before (no checksum, the generator as a seed and a draw count)
// resumes as the same run written now does: the same board, the same draws to come.
TEST(HostileRun, AVersionOneRunResumesAsItsVersionTwoCopy) {
  using namespace torchfall;
  const fs::path data = FreshFolder("version-1");
  {
    GameProcess game(data, 11);
    game.Send("start");
    game.Ask("tap 3 3", 1);
    ASSERT_EQ(game.Ask("stats", 1).substr(0, 11), "RoundCount=");
  }
  const std::vector<std::byte> now = FileBytes(data / "Run" / "current");
  const RunReadResult read = DecodeRun(now, DigestOf(now));
  ASSERT_TRUE(read.Run) << read.Error.Message;
  RunSnapshot old = *read.Run;
  old.Random.words.clear();
  const std::vector<std::byte> version_1 = EncodeRun(old, 1);
  std::string answers[2];
  for (int i = 0; i < 2; ++i) {
    PutFile(data / "Run" / "current", i == 0 ? now : version_1);
    GameProcess game(data, 11);
    ASSERT_EQ(game.Ask("resume", 1), "resumed\n") << i;
    answers[i] = game.Ask("random", 1) + game.Ask("stats", 1) + game.Ask("board", kBoardRows);
    answers[i] += game.Ask("tap 2 4", 1);
    answers[i] += game.Ask("random", 1) + game.Ask("board", kBoardRows);
  }
  EXPECT_EQ(answers[1], answers[0]);
  fs::remove_all(data);
}

// A directory where the run goes is moved aside, and the run is saved.
TEST(HostileRun, ADirectoryInTheWayIsMovedAsideAndTheRunSaved) {
  const fs::path data = FreshFolder("in-the-way");
  fs::create_directories(data / "Run" / "current" / "inside");
  {
    GameProcess game(data, 11);
    game.Send("start");
    ASSERT_EQ(game.Ask("stats", 1).substr(0, 11), "RoundCount=");
  }
  EXPECT_TRUE(fs::is_regular_file(data / "Run" / "current"));
  int kept = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Run")) {
    if (entry.path().filename().string().starts_with("current.broken-")) {
      ++kept;
      EXPECT_TRUE(fs::is_directory(entry.path() / "inside"));
    }
  }
  EXPECT_EQ(kept, 1);
  fs::remove_all(data);
}

}  // namespace
