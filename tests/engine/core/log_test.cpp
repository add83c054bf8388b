// The log's levels and its file: standard error sees warnings and errors unless asked for
// more, the file sees every line, and a new run keeps the previous run's file.

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Returns an empty string when the file can't be opened, so a missing log shows up as a failed
// search rather than an exception.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test an empty folder for its log files and puts the shared log back afterwards. The
// log's file and level are static state, so whatever a test leaves set would reach the next one.
class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Clearing the folder first removes leftovers from an earlier process with the same id.
    folder_ = std::filesystem::temp_directory_path() / ("log_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = folder_ / "torchfall.log";
  }
  void TearDown() override {
    // Close the file before its folder is removed, so the log doesn't go on writing to a deleted
    // file.
    Log::CloseFile();
    Log::SetStderrLevel(LogLevel::Warning);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

TEST(LogLevels, StandardErrorShowsWarningsAndErrorsUnlessVerbose) {
  struct Case {
    const char* name;
    LogLevel threshold;
    bool info_shown, warning_shown, error_shown;
  };
  // The threshold is the lowest level shown: Warning hides info lines, while Error hides warnings
  // too.
  const Case cases[] = {
      {"default", LogLevel::Warning, false, true, true},
      {"verbose", LogLevel::Info, true, true, true},
      {"errors only", LogLevel::Error, false, false, true},
  };
  for (const Case& c : cases) {
    Log::SetStderrLevel(c.threshold);
    ::testing::internal::CaptureStderr();
    Log::Info("an info line");
    Log::Warning("a warning line");
    Log::Error("an error line");
    // Ends the capture begun in this round; it has to happen before the next round starts another.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.find("[info] an info line") != std::string::npos, c.info_shown)
        << c.name << ": " << shown;
    EXPECT_EQ(shown.find("[warning] a warning line") != std::string::npos, c.warning_shown)
        << c.name << ": " << shown;
    EXPECT_EQ(shown.find("[error] an error line") != std::string::npos, c.error_shown)
        << c.name << ": " << shown;
  }
  // This test doesn't use the fixture, so it restores the usual level itself.
  Log::SetStderrLevel(LogLevel::Warning);
}

TEST(LogLevels, CapturesSeeEveryLevelInOrder) {
  // The info line is captured although standard error would hide it at the Warning level.
  LogCapture capture;
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
  EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
}

TEST_F(LogFileTest, TheFileGetsEveryLineWhateverStandardErrorShows) {
  std::string error;
  ASSERT_TRUE(Log::OpenFile(path_, error)) << error;
  ::testing::internal::CaptureStderr();
  Log::Info("seen only in the file");
  Log::Warning("seen in both");
  const std::string shown = ::testing::internal::GetCapturedStderr();
  const std::string file = ReadAll(path_);  // every line is flushed as it is written
  EXPECT_NE(file.find("[info] seen only in the file"), std::string::npos) << file;
  EXPECT_NE(file.find("[warning] seen in both"), std::string::npos) << file;
  // At the Warning threshold the info line must be missing here while the file has it.
  EXPECT_EQ(shown.find("seen only in the file"), std::string::npos) << shown;
  EXPECT_EQ(Log::FilePath(), path_);
}

TEST_F(LogFileTest, ANewRunKeepsThePreviousRunsLogAndDropsTheOneBefore) {
  std::string error;
  // Opening moves an existing log to the .1 name. The second opening moves the first run there,
  // and the third replaces it with the second run, so two files remain at most.
  for (const char* run : {"first run", "second run", "third run"}) {
    ASSERT_TRUE(Log::OpenFile(path_, error)) << error;
    Log::Warning(run);
    Log::CloseFile();
  }
  EXPECT_NE(ReadAll(path_).find("third run"), std::string::npos);
  const std::string previous = ReadAll(folder_ / "torchfall.log.1");
  EXPECT_NE(previous.find("second run"), std::string::npos) << previous;
  EXPECT_EQ(previous.find("first run"), std::string::npos) << previous;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "torchfall.log.2"));
}

TEST_F(LogFileTest, AFolderThatCannotHoldTheFileIsNamedAndNothingIsLost) {
  ::testing::internal::CaptureStderr();
  Log::Warning("before");
  std::string error;
  // The missing parent folder isn't created: opening fails, the error names the folder, and no
  // file path is set.
  EXPECT_FALSE(Log::OpenFile(folder_ / "no such folder" / "torchfall.log", error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  EXPECT_FALSE(Log::FilePath().has_value());
  Log::Warning("after");  // standard error still works
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("after"), std::string::npos) << shown;
}

TEST_F(LogFileTest, AFullFileStopsGrowingWithALineThatSaysSo) {
  std::string error;
  // The last argument limits the file's size in bytes. Ten lines of 1000 characters are far more
  // than 4096, so the limit is reached partway through the loop.
  ASSERT_TRUE(Log::OpenFile(path_, error, 4096)) << error;
  ::testing::internal::CaptureStderr();
  const std::string chunk(1000, 'x');
  for (int i = 0; i < 10; ++i) {
    Log::Warning(chunk);
  }
  (void)::testing::internal::GetCapturedStderr();
  const std::string file = ReadAll(path_);
  // The 200 bytes of slack leave room for the closing notice, which may go past the limit.
  EXPECT_LT(file.size(), 4096u + 200u);
  EXPECT_NE(file.find("the log file is full"), std::string::npos);
  // The first and last match are the same position just when the notice appears once. Both
  // searches would also agree on a missing notice, which is why the check above is needed.
  EXPECT_EQ(file.find("the log file is full"), file.rfind("the log file is full")) << "said once";
}

}  // namespace
}  // namespace engine
