#pragma once
// What an autoplayed session did, gathered action by action and written as JSON.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app::autoplay {

// The eight statistics the game-over view shows.
struct BattleStatistics {
  std::int32_t levels = 0;
  std::int32_t rounds = 0;
  std::int32_t kills = 0;
  std::int32_t chests = 0;
  std::int32_t smelted = 0;
  std::int32_t merges = 0;
  std::int32_t props_used = 0;
  std::int32_t score = 0;
};

struct RunRecord {
  BattleStatistics statistics;
  // Levels started, the passes through the level table counted in: the third level of the
  // second pass of a six-row table is level 9.
  std::int32_t levels_reached = 0;
  std::int32_t level_pass = 0;
  bool died = false;
  // The enemy the player last fought when the run ended (0 when none).
  std::int32_t ended_by = 0;
  std::string ended_by_name;
  // Health lost, by level reached (1 the first).
  std::map<std::int32_t, std::int64_t> damage_by_level;
  std::int32_t actions = 0;
};

struct AutoplayReport {
  std::uint64_t seed = 0;
  std::int32_t actions = 0;
  std::vector<RunRecord> runs;
  // Weapons that came onto the board, by quality name.
  std::map<std::string, std::int32_t> drops_by_quality;
  // How often each behaviour script was set off, by script name, whatever set it off (a
  // gesture, a round, a kill, an equip, any trigger): counted where the scripts run.
  std::map<std::string, std::int64_t> scripts_fired;
  // Every node table id seen on the board.
  std::map<std::int32_t, std::int32_t> nodes_met;
  // The gestures made, by the policy's reason.
  std::map<std::string, std::int32_t> gestures;
  double wall_seconds = 0;
  // Time spent running frames (the game's frame loop), the rest being the autoplayer's reading
  // and choosing.
  double frame_seconds = 0;
  std::int64_t frames = 0;
};

// The report as a JSON object (UTF-8, names of scripts and qualities as they stand).
[[nodiscard]] std::string ReportJson(const AutoplayReport& report);

// Writes the JSON to `path`; false with `error` naming the file when it cannot.
bool WriteReport(const AutoplayReport& report, const std::string& path, std::string& error);

// Whether `path` can be opened for writing, found before the autoplay plays so that a wrong path
// is said at once and not after minutes of play. The file is not emptied: a report already
// there stays until the new one is written. False with `error` naming the file.
bool CanWriteReport(const std::string& path, std::string& error);

}  // namespace app::autoplay
