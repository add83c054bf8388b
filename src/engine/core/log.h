#pragma once
// The engine's log: information, warning and error lines. Standard error shows warnings and
// errors (information too when asked); the run's log file, once opened, gets every line.
// Tests capture the lines to check them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order of importance.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {

void Info(std::string_view text);
// Something went wrong and was worked around: the run goes on as the player expects.
void Warning(std::string_view text);
void Error(std::string_view text);

// "info", "warning", "error".
std::string_view LevelName(LogLevel level);

// Replaces where lines go (standard error and the log file by default); returns the previous
// sink.
using Sink = std::function<void(const LogLine&)>;
Sink SetSink(Sink sink);

// Standard error shows lines at or above this level: Warning unless changed.
void SetStderrLevel(LogLevel level);

// From now on every line goes to `path` too. A file already there (the previous run's log)
// is first renamed to `<path>.1`, replacing an older one. False, with `error` naming the file
// and the reason, when it cannot be opened; the previous log is then left where it is. The
// file stops growing at `largest` bytes, with a last line that says so.
inline constexpr std::uintmax_t kLargestFile = 64u << 20;
bool OpenFile(const std::filesystem::path& path, std::string& error, std::uintmax_t largest = kLargestFile);
// Closes the log file, if one is open.
void CloseFile();
// The open log file, if any.
std::optional<std::filesystem::path> FilePath();

}  // namespace Log

// Collects every log line written while it lives; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
  [[nodiscard]] std::vector<std::string> Texts() const;
  [[nodiscard]] bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace engine
