// Reading a stored file never waits and never reads without end, whatever sits at its path:
// a named pipe with no writer, a link to /dev/zero, a folder, a file of gigabytes, or a file
// whose size the system does not tell (as in /proc).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/tables/atomic_file.h"

namespace torchfall {
namespace {

namespace fs = std::filesystem;

class BoundedReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bounded-read-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

TEST_F(BoundedReadTest, SpecialFilesAreRefusedAtOnceWithTheirKind) {
  struct Case {
    const char* name;
    std::size_t limit;
    // Makes the file at the path; returns the path to read.
    fs::path (*make)(const fs::path& dir);
    bool read;         // the bytes come back
    std::size_t size;  // how many, when they do
    const char* says;  // part of the error, when they do not
  };
  const Case cases[] = {
      {"a small file", 64,
       [](const fs::path& d) {
         WriteText(d / "small", "hello");
         return d / "small";
       },
       true, 5, ""},
      {"a file of exactly the limit", 5,
       [](const fs::path& d) {
         WriteText(d / "five", "12345");
         return d / "five";
       },
       true, 5, ""},
      {"a file one byte past the limit", 4,
       [](const fs::path& d) {
         WriteText(d / "five", "12345");
         return d / "five";
       },
       false, 0, "5 bytes, more than this file can hold (at most 4)"},
      {"a sparse file of 3 GiB", 1 << 20,
       [](const fs::path& d) {
         std::ofstream(d / "huge").close();
         fs::resize_file(d / "huge", std::uintmax_t{3} << 30);
         return d / "huge";
       },
       false, 0, "3221225472 bytes, more than this file can hold"},
      {"a named pipe with no writer", 1 << 20,
       [](const fs::path& d) {
         ::mkfifo((d / "pipe").c_str(), 0644);
         return d / "pipe";
       },
       false, 0, "it is a named pipe, not a regular file"},
      {"a link to /dev/zero", 1 << 20,
       [](const fs::path& d) {
         fs::create_symlink("/dev/zero", d / "zero");
         return d / "zero";
       },
       false, 0, "it is a character device, not a regular file"},
      {"a folder", 1 << 20,
       [](const fs::path& d) {
         fs::create_directory(d / "folder");
         return d / "folder";
       },
       false, 0, "it is a folder, not a regular file"},
      {"a file that tells no size, longer than the limit", 16,
       [](const fs::path&) { return fs::path("/proc/self/status"); }, false, 0,
       "more than this file can hold (at most 16 bytes)"},
      {"a missing file", 64, [](const fs::path& d) { return d / "missing"; }, false, 0,
       "cannot open for reading: No such file or directory"},
  };
  for (const Case& c : cases) {
    const fs::path file = c.make(dir_);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    const auto bytes = ReadWholeFile(file, c.limit, &error);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(1)) << c.name;
    ASSERT_EQ(bytes.has_value(), c.read) << c.name << ": " << error;
    if (c.read) {
      EXPECT_EQ(bytes->size(), c.size) << c.name;
    } else {
      EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0U) << c.name << ": " << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
  }
}

// The size the system gives is not trusted: a file that reports none is still read whole.
TEST_F(BoundedReadTest, AFileThatTellsNoSizeIsReadWhole) {
  std::string error;
  const auto bytes = ReadWholeFile("/proc/self/status", 1 << 20, &error);
  ASSERT_TRUE(bytes) << error;
  const std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  EXPECT_NE(text.find("Name:"), std::string::npos);
}

}  // namespace
}  // namespace torchfall
