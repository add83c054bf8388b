/*
 * Plays the game unattended and records what happens. RunAutoplay adds timing to a scripted host's
 * frame function and hands the session to an Autoplayer. Its Play boots the game, then repeats one
 * cycle: read the screen, let the policy choose a gesture, run it as a command, and compare the
 * figures from before and after. Those comparisons fill one run record at a time, which joins the
 * report when the battle ends or playing stops. The earlier figures must be read before the
 * command runs, since running it plays the frames that change them.
 */
#include "app/autoplay/autoplay_run.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "app/autoplay/autoplay_policy.h"
#include "app/autoplay/autoplay_report.h"
#include "app/autoplay/autoplay_view.h"
#include "app/battle_runner.h"
#include "engine/core/installation.h"
#include "game/save/run_store.h"
#include "game/tables/game_enums.h"
#include "game/triggers/inter_scr_base.h"

using namespace torchfall;

namespace app::autoplay {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A wait when the policy has nothing to do: loads and fades end by themselves.
constexpr double kWaitSeconds = 0.5;

// Builds the command directly, without the script parser that checks argument counts, so each case
// must fill what the runner reads: two numbers for a tap, four for a drag, columns before rows. A
// wait becomes an advance of 0.5 seconds, which the runner plays as 30 frames.
PlayCommand CommandFor(const Gesture& gesture) {
  PlayCommand command;
  switch (gesture.kind) {
    case GestureKind::Tap:
      command.verb = PlayVerb::Tap;
      command.numbers = {gesture.from.column, gesture.from.row};
      break;
    case GestureKind::Drag:
      command.verb = PlayVerb::Drag;
      command.numbers = {gesture.from.column, gesture.from.row, gesture.to.column, gesture.to.row};
      break;
    case GestureKind::Press:
      command.verb = PlayVerb::Press;
      command.path = gesture.path;
      break;
    case GestureKind::Wait:
      command.verb = PlayVerb::Advance;
      command.seconds = kWaitSeconds;
      break;
  }
  return command;
}

// Puts levels on one scale across passes of the level table: with 30 rows, pass 1 and level 4 give
// 1 * 30 + 4 = 34. Without a loaded table level_rows is 0 and the level alone remains.
std::int32_t LevelsReached(const RunFigures& figures) {
  return figures.level_pass * figures.level_rows + figures.level;
}

std::string QualityName(std::int32_t quality) {
  const std::string_view name = EnumName(static_cast<WeaponQuality>(quality));
  return name.empty() ? std::to_string(quality) : std::string(name);
}

class Autoplayer {
 public:
  Autoplayer(const AutoplaySettings& settings, PlaySession& session, std::ostringstream& answers)
      : settings_(settings), session_(session), answers_(answers) {
    report_.seed = settings.seed;
  }
  // The object owns the open trace file, and a copy would close it a second time.
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;
  ~Autoplayer() {
    if (trace_ != nullptr) {
      std::fclose(trace_);
    }
  }

  int Play() {
    if (settings_.trace) {
      trace_ = std::fopen(settings_.trace->c_str(), "w");
      if (trace_ == nullptr) {
        std::fprintf(stderr, "torchfall: autoplay: cannot write the trace %s: %s\n", settings_.trace->c_str(),
                     std::strerror(errno));
        return 1;
      }
    }
    if (std::optional<PlayFailure> failure = session_.Boot()) {
      std::fprintf(stderr, "torchfall: autoplay: %s\n", failure->message.c_str());
      return 1;
    }
    const std::int32_t most = settings_.actions.value_or(kMostActionsOfOneRun);
    for (std::int32_t action = 1; action <= most; ++action) {
      const AutoplayView view = ReadView(last_tap_);
      // With an action count the loop goes on past a game over and the policy is shown that screen
      // too. Testing before the gesture means the stop costs no action.
      if (view.screen == Screen::GameOver && !settings_.actions) {
        break;  // one run asked for, and it is over
      }
      const Gesture gesture = NextGesture(view);
      if (int status = Act(view, gesture, action); status != 0) {
        return status;
      }
      if (int status = Trace(action); status != 0) {
        return status;
      }
      // Set only once the action and its trace have succeeded: a failure at action 7 leaves 6
      // here.
      report_.actions = action;
      if (PlaySession::Quitting()) {
        break;
      }
    }
    // A run cut short by the action limit or by quitting is recorded here. Finished ones were
    // pushed by Follow, which clears run_open_, so none is listed twice.
    if (run_open_) {
      report_.runs.push_back(run_);
    }
    return 0;
  }

  AutoplayReport& Report() {
    // Copies the counts as they stand now, so this is called after Play.
    report_.scripts_fired = {activations_->counts.begin(), activations_->counts.end()};
    return report_;
  }

 private:
  int Act(const AutoplayView& view, const Gesture& gesture, std::int32_t action) {
    const RunFigures before = ReadFigures();
    const std::vector<BoardEntry> entries_before = ReadBoardEntries();
    if (gesture.kind == GestureKind::Tap) {
      // Only a tap changes the remembered node, so it survives the presses and waits that follow.
      // A tap that matches no node's anchor clears it.
      last_tap_ = std::nullopt;
      for (const NodeView& node : view.nodes) {
        if (node.anchor == gesture.from) {
          last_tap_ = node;
        }
      }
      // A death is later put down to the last foe tapped, even if weapons or props were tapped
      // since. The name is read now because the foe may be gone once the command has run.
      if (last_tap_ && (last_tap_->kind == NodeKind::Enemy || last_tap_->kind == NodeKind::Boss)) {
        last_foe_ = last_tap_->table_id;
        last_foe_name_ = FoeNameAt(gesture.from);
      }
    }
    ++report_.gestures[gesture.reason.empty() ? "wait" : gesture.reason];
    if (std::optional<PlayFailure> failure = session_.Run(CommandFor(gesture))) {
      std::fprintf(stderr, "torchfall: autoplay seed %llu action %d (%s): %s\n",
                   static_cast<unsigned long long>(settings_.seed), action,
                   gesture.reason.empty() ? "wait" : gesture.reason.c_str(), failure->message.c_str());
      return 1;
    }
    const RunFigures after = ReadFigures();
    Follow(before, after, entries_before);
    if (settings_.check_every_action) {
      if (const std::vector<std::string> faults = CheckRunState(); !faults.empty()) {
        for (const std::string& fault : faults) {
          std::fprintf(stderr, "torchfall: autoplay seed %llu action %d (%s): %s\n",
                       static_cast<unsigned long long>(settings_.seed), action,
                       gesture.reason.empty() ? "wait" : gesture.reason.c_str(), fault.c_str());
        }
        std::fprintf(stderr, "torchfall: replay: %s\n", settings_.replay_command.c_str());
        return 1;
      }
    }
    return 0;
  }

  // The runner's answers about the run after the action; they only read, so a traced run plays
  // as an untraced one.
  int Trace(std::int32_t action) {
    if (trace_ == nullptr) {
      return 0;
    }
    // Drops what the gesture itself printed, such as "empty 2 3", so the block holds just the
    // answers asked for below.
    answers_.str("");
    for (const PlayVerb verb : {PlayVerb::Board, PlayVerb::Stats, PlayVerb::Player, PlayVerb::Powers,
                                PlayVerb::Fire, PlayVerb::Random}) {
      PlayCommand command;
      command.verb = verb;
      if (std::optional<PlayFailure> failure = session_.Run(command)) {
        std::fprintf(stderr, "torchfall: autoplay seed %llu action %d (trace): %s\n",
                     static_cast<unsigned long long>(settings_.seed), action, failure->message.c_str());
        return 1;
      }
    }
    // Whether a run stands on disk to resume: from the battle's first save to its game over.
    const std::string text =
        fmt::format("action {}\n{}saved run: {}\n", action, answers_.str(), HasSavedRun() ? "yes" : "no");
    answers_.str("");
    if (std::fwrite(text.data(), 1, text.size(), trace_) != text.size() || std::fflush(trace_) != 0) {
      std::fprintf(stderr, "torchfall: autoplay: cannot write the trace %s: %s\n", settings_.trace->c_str(),
                   std::strerror(errno));
      return 1;
    }
    return 0;
  }

  // What the action changed: a run begun or ended, health lost, a round passed, drops.
  void Follow(const RunFigures& before, const RunFigures& after,
              const std::vector<BoardEntry>& entries_before) {
    if (after.in_battle && !run_open_) {
      run_ = RunRecord{};
      run_open_ = true;
      seen_keys_.clear();
      // For a run begun from the title this list is empty, so the nodes of the opening board count
      // as met below.
      for (const BoardEntry& entry : entries_before) {
        seen_keys_.insert(entry.key);
      }
    }
    if (!run_open_) {
      return;
    }
    ++run_.actions;
    const bool same_battle = before.in_battle;
    // A battle that has left memory reads as zeros, level 0 included, so the figures from before
    // the action are used. One that has ended but is still in memory keeps its level and gives its
    // final figures.
    const RunFigures& now = after.in_battle || after.level > 0 ? after : before;
    run_.statistics = {LevelsReached(now), now.round,  now.kills,      now.chests,
                       now.smelted,        now.merges, now.props_used, now.score};
    run_.levels_reached = LevelsReached(now);
    run_.level_pass = now.level_pass;
    // Counts the net loss of the action against the level it began on: 20 health, healed by 5 and
    // hit for 8, ends at 17 and adds 3. When the battle has left memory after.hp is 0, so the
    // health held before is added whole.
    if (same_battle && after.hp < before.hp) {
      run_.damage_by_level[LevelsReached(before)] += before.hp - after.hp;
    }
    for (const BoardEntry& entry : ReadBoardEntries()) {
      // insert tells whether the key was new, so a node counts once a run however long it stays.
      if (seen_keys_.insert(entry.key).second) {
        ++report_.nodes_met[entry.table_id];
        // Nodes other than weapons have quality -1. Weapons that first appear with the opening
        // board are not counted as drops.
        if (entry.quality >= 0 && same_battle) {
          ++report_.drops_by_quality[QualityName(entry.quality)];
        }
      }
    }
    // Comes last so the pushed copy holds this action's totals and damage. Clearing run_open_
    // keeps Play from recording the run again.
    if (before.in_battle && !after.in_battle) {
      run_.died = true;
      run_.ended_by = last_foe_;
      run_.ended_by_name = last_foe_name_;
      report_.runs.push_back(run_);
      run_open_ = false;
    }
  }

  const AutoplaySettings& settings_;
  PlaySession& session_;
  std::ostringstream& answers_;
  std::FILE* trace_ = nullptr;
  // Every behaviour script's activations, counted where the scripts run.
  std::shared_ptr<ScriptActivations> activations_ = std::make_shared<ScriptActivations>();
  // Declared after activations_ because members are built in declaration order and this one is
  // built from it.
  engine::Installation<ScriptActivations> counting_{activations_};
  AutoplayReport report_;
  RunRecord run_;
  bool run_open_ = false;
  std::set<std::int32_t> seen_keys_;
  std::optional<NodeView> last_tap_;
  std::int32_t last_foe_ = 0;
  std::string last_foe_name_;
};

}  // namespace

int RunAutoplay(const AutoplaySettings& settings, engine::FrameLoop& loop, engine::Platform& platform) {
  if (settings.report) {
    std::string error;
    // Tried before playing, so that a long run is not lost to a path that cannot be written.
    if (!CanWriteReport(*settings.report, error)) {
      std::fprintf(stderr, "torchfall: %s\n", error.c_str());
      return 1;
    }
  }
  return WithScriptedHost(loop, platform, nullptr, [&](const PlayHost& base) {
    const Clock::time_point start = Clock::now();
    double frame_seconds = 0;
    std::int64_t frames = 0;
    Clock::time_point next_frame = start;
    // Declared ahead of the session, whose runner keeps a reference to this host, not a copy, and
    // needs it alive throughout.
    PlayHost host = base;
    host.run_frame = [&](float seconds) {
      if (settings.paced) {
        // A person watches: one frame per frame's worth of real time.
        next_frame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        // Deadlines add up from the start, not from the last frame: after a slow frame the next
        // ones may already be due and run without sleeping until the schedule is met.
        std::this_thread::sleep_until(next_frame);
      }
      // Timing starts after the sleep, so frame_seconds leaves out the pacing that wall_seconds
      // includes.
      const Clock::time_point frame_start = Clock::now();
      base.run_frame(seconds);
      frame_seconds += SecondsSince(frame_start);
      ++frames;
    };
    std::ostringstream answers;  // the runner's answers are for scripts; the report says more
    PlaySession session(answers, host);
    Autoplayer player(settings, session, answers);
    const int status = player.Play();
    // Fetched whatever the status, so a failed run still gets its summary line and report.
    AutoplayReport& report = player.Report();
    report.wall_seconds = SecondsSince(start);
    report.frame_seconds = frame_seconds;
    report.frames = frames;
    std::fprintf(stdout, "autoplay seed %llu: %d actions, %zu run(s), %.1f actions/s\n",
                 static_cast<unsigned long long>(settings.seed), report.actions, report.runs.size(),
                 report.wall_seconds > 0 ? report.actions / report.wall_seconds : 0.0);
    if (settings.report) {
      std::string error;
      if (!WriteReport(report, *settings.report, error)) {
        std::fprintf(stderr, "torchfall: %s\n", error.c_str());
        return 1;
      }
    }
    return status;
  });
}

}  // namespace app::autoplay
