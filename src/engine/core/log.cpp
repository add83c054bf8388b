/*
 * Passes each line from Log::Info, Warning or Error through Write to a single replaceable sink.
 * The default sink, WriteToOutputs, filters standard error by level and offers the file every
 * line. The file's handle, size count and limit live in one LogFile guarded by its mutex.
 * LogCapture works by swapping the sink, so captured lines reach neither output.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// The run's log file. Lines may come from the audio thread, hence the lock.
struct LogFile {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::filesystem::path path;
  std::uintmax_t written = 0;
  std::uintmax_t largest = Log::kLargestFile;
  bool full = false;
};

// A function-local static is built on first use, so a line logged during static initialization
// finds it ready.
LogFile& File() {
  static LogFile file;
  return file;
}

// The log is the process's, and so is how much of it goes to stderr.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): process-wide
LogLevel g_stderr_level = LogLevel::Warning;

// Wall-clock time of day with milliseconds, so a line can be matched with what the player saw.
std::string TimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder drops the whole seconds: 1234567 ms since the epoch leaves 567.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(millis));
  return text;
}

void WriteToFile(const LogLine& line) {
  LogFile& log = File();
  std::lock_guard lock(log.mutex);
  if (log.file == nullptr || log.full) {
    return;
  }
  const std::string text =
      TimeOfDay() + " [" + std::string(Log::LevelName(line.level)) + "] " + line.text + "\n";
  // The line must fit whole: with 90 of 100 bytes written, a 10-byte line still goes in, while an
  // 11-byte one is left out and the notice is written instead. `full` then keeps out shorter lines
  // too, so the notice stays last. The notice itself is not counted in `written`.
  if (log.written + text.size() > log.largest) {
    std::fprintf(log.file,
                 "[warning] the log file is full at %ju bytes; later lines go to standard error only\n",
                 log.written);
    log.full = true;
  } else {
    std::fwrite(text.data(), 1, text.size(), log.file);
    log.written += text.size();
  }
  // Every line reaches the disk at once: the lines before a crash are the ones that matter.
  std::fflush(log.file);
}

void WriteToOutputs(const LogLine& line) {
  if (line.level >= g_stderr_level) {
    // "%s" needs a terminated string, which holds because LevelName returns whole literals. The
    // message is printed with an explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(line.level).data(), static_cast<int>(line.text.size()),
                 line.text.data());
  }
  WriteToFile(line);
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteToOutputs;
  return sink;
}

void Write(LogLevel level, std::string_view text) {
  const LogLine line{level, std::string(text)};
  // An empty sink is allowed and discards the line; calling an empty std::function would throw.
  if (CurrentSink()) {
    CurrentSink()(line);
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value cast from outside the enumerators.
  return "?";
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetStderrLevel(LogLevel level) { g_stderr_level = level; }

bool Log::OpenFile(const std::filesystem::path& path, std::string& error, std::uintmax_t largest) {
  // Has to run before the lock below is taken, since CloseFile locks the same non-recursive mutex.
  // It also means that after a failed open no log file is open, not even the earlier one.
  CloseFile();
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::path previous = path;
    // Appends to the name without a separator: "run.log" becomes "run.log.1".
    previous += ".1";
    std::filesystem::rename(path, previous, ec);
    if (ec) {
      error =
          "cannot keep the previous log " + path.string() + " as " + previous.string() + ": " + ec.message();
      return false;
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the log file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  LogFile& log = File();
  std::lock_guard lock(log.mutex);
  log.file = file;
  log.path = path;
  // Mode "w" starts the file empty, so the count starts at 0.
  log.written = 0;
  log.largest = largest;
  log.full = false;
  return true;
}

void Log::CloseFile() {
  LogFile& log = File();
  std::lock_guard lock(log.mutex);
  if (log.file != nullptr) {
    std::fclose(log.file);
    log.file = nullptr;
  }
}

std::optional<std::filesystem::path> Log::FilePath() {
  LogFile& log = File();
  std::lock_guard lock(log.mutex);
  // The handle decides, not `path`, because CloseFile leaves the old path in place.
  if (log.file == nullptr) {
    return std::nullopt;
  }
  return log.path;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at one address while installed; the deleted
  // copy operations keep to that.
  previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

// Nested captures must end in reverse order of their making. Otherwise the sink put back could
// point to a capture that is already gone.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const LogLine& line : lines_) {
    texts.push_back(line.text);
  }
  return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::ranges::any_of(
      lines_, [fragment](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
