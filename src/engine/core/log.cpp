#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

bool g_quiet = false;

void WriteToStderr(const LogLine& line) {
  if (g_quiet && line.level == LogLevel::Info) {
    return;
  }
  std::fprintf(stderr, "%s %.*s\n", line.level == LogLevel::Info ? "[info]" : "[error]",
               static_cast<int>(line.text.size()), line.text.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteToStderr;
  return sink;
}

void Write(LogLevel level, std::string_view text) {
  const LogLine line{level, std::string(text)};
  if (CurrentSink()) {
    CurrentSink()(line);
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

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
  for (const LogLine& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace engine
