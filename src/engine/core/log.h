#pragma once
// The engine's log: information and error lines. Tests capture the lines to check them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {

void Info(std::string_view text);
void Error(std::string_view text);

// Replaces where lines go (stderr by default); returns the previous sink.
using Sink = std::function<void(const LogLine&)>;
Sink SetSink(Sink sink);

// Writes to stderr only at or above this level; Info by default. Captures see everything.
void SetQuiet(bool quiet);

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
