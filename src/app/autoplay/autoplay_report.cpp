/*
 * Turns the gathered session record into JSON text by hand and puts it on disk. ReportJson builds
 * the whole text in memory from small formatters for strings, count maps and statistics, and
 * WriteReport then replaces the file's content with it. CanWriteReport is a separate probe of the
 * path that leaves an existing report's content alone. Both file functions report failure through
 * their return value and `error`, which stays untouched on success.
 */
#include "app/autoplay/autoplay_report.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace app::autoplay {
namespace {

// Bytes from 0x20 up pass through unchanged apart from the quote and the backslash, so UTF-8 names
// stay readable.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: UTF-8 bytes of 0x80 and above would be negative
        // there and be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// JSON keys must be strings, so numeric keys are quoted: counts of 5 for 1 and 0 for 2 become
// {"1": 5, "2": 0}.
template <class Map>
std::string JsonCounts(const Map& counts) {
  std::string out = "{";
  bool first = true;
  for (const auto& [name, count] : counts) {
    out += first ? "" : ", ";
    first = false;
    // Has to be decided at compile time, as std::to_string does not accept a std::string. The
    // decay strips the const that the map puts on its keys.
    if constexpr (std::is_same_v<std::decay_t<decltype(name)>, std::string>) {
      out += JsonString(name);
    } else {
      out += JsonString(std::to_string(name));
    }
    out += ": " + std::to_string(count);
  }
  return out + "}";
}

std::string JsonStatistics(const BattleStatistics& s) {
  // Doubled braces are fmt's escape for a literal one.
  return fmt::format(
      "{{\"levels\": {}, \"rounds\": {}, \"kills\": {}, \"chests\": {}, \"smelted\": {}, \"merges\": {}, "
      "\"props_used\": {}, \"score\": {}}}",
      s.levels, s.rounds, s.kills, s.chests, s.smelted, s.merges, s.props_used, s.score);
}

}  // namespace

std::string ReportJson(const AutoplayReport& report) {
  std::string out = "{\n";
  out += fmt::format("  \"seed\": {},\n  \"actions\": {},\n", report.seed, report.actions);
  out += "  \"runs\": [";
  for (std::size_t i = 0; i < report.runs.size(); ++i) {
    const RunRecord& run = report.runs[i];
    // The comma goes before each run but the first, since JSON allows none after the last.
    out += i == 0 ? "\n" : ",\n";
    out += fmt::format(
        "    {{\"statistics\": {}, \"levels_reached\": {}, \"level_pass\": {}, \"rounds_survived\": {}, "
        "\"died\": {}, \"ended_by\": {}, \"ended_by_name\": {}, \"actions\": {}, \"damage_taken_per_level\": "
        "{}}}",
        JsonStatistics(run.statistics), run.levels_reached, run.level_pass, run.statistics.rounds,
        run.died ? "true" : "false", run.ended_by, JsonString(run.ended_by_name), run.actions,
        JsonCounts(run.damage_by_level));
  }
  out += report.runs.empty() ? "],\n" : "\n  ],\n";
  out += "  \"drops_by_quality\": " + JsonCounts(report.drops_by_quality) + ",\n";
  out += "  \"scripts_fired\": " + JsonCounts(report.scripts_fired) + ",\n";
  out += "  \"nodes_met\": " + JsonCounts(report.nodes_met) + ",\n";
  out += "  \"gestures\": " + JsonCounts(report.gestures) + ",\n";
  // With no time measured both ratios are 0; a division by zero could give inf or nan, which JSON
  // cannot hold.
  const double per_second = report.wall_seconds > 0 ? report.actions / report.wall_seconds : 0;
  // 10 seconds of wall time with 8 spent in frames give 0.2.
  const double outside = report.wall_seconds > 0 ? 1.0 - report.frame_seconds / report.wall_seconds : 0;
  out += fmt::format(
      "  \"frames\": {},\n  \"wall_seconds\": {:.3f},\n  \"frame_seconds\": {:.3f},\n"
      "  \"outside_frame_share\": {:.4f},\n  \"actions_per_second\": {:.2f}\n}}\n",
      report.frames, report.wall_seconds, report.frame_seconds, outside, per_second);
  return out;
}

bool WriteReport(const AutoplayReport& report, const std::string& path, std::string& error) {
  // Opening already empties an existing file, so a write that fails later does not bring the old
  // report back.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = fmt::format("cannot write the report {}: {}", path, std::strerror(errno));
    return false;
  }
  file << ReportJson(report);
  // Closing flushes the buffer, so a full disk may show only now; the stream has to be tested
  // after it.
  file.close();
  if (!file) {
    error = fmt::format("cannot write the report {}: the write failed", path);
    return false;
  }
  return true;
}

bool CanWriteReport(const std::string& path, std::string& error) {
  struct stat before {};
  // Must come before the open, which creates a missing file and would hide whether it was there.
  const bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) {
    error = fmt::format("cannot write the report {}: {}", path, std::strerror(EISDIR));
    return false;
  }
  // Without O_TRUNC the content of an existing file survives the probe.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot write the report {}: {}", path, std::strerror(errno));
    return false;
  }
  ::close(fd);
  if (!existed) {
    // An empty file would pass for a report of a run that never finished.
    ::unlink(path.c_str());
  }
  return true;
}

}  // namespace app::autoplay
