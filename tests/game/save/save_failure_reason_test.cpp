#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/save/run_store.h"
#include "game/tables/atomic_file.h"

using namespace torchfall;

namespace {

// What the player reads for what the writers log: the common causes in their own words, any
// other in the system's, without the file's path.
TEST(SaveFailureReason, NamesTheCause) {
  const std::string file = "/data/Run/current: cannot create the temporary file: ";
  const struct {
    std::string error;
    std::string reason;
  } cases[] = {
      {file + std::strerror(ENOSPC), "磁盘已满"},
      {file + std::strerror(EDQUOT), "磁盘已满"},
      {file + std::strerror(EACCES), "没有写入权限"},
      {file + std::strerror(EROFS), "没有写入权限"},
      {"cannot create the folder /data/Run: " + std::string(std::strerror(ENOTDIR)), "路径被占用"},
      {"cannot create the folder /data/Run: a file of that name is in the way", "路径被占用"},
      {file + std::strerror(EIO), std::strerror(EIO)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveFailureReason(c.error), c.reason) << c.error;
  }
}

// A real failure read through: a file where a folder of the run's path must be.
TEST(SaveFailureReason, AFileInThePath) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "save_failure_reason_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Run") << "x";
  std::string error;
  EXPECT_FALSE(CreateFolders(dir / "Run" / "inner", &error));
  EXPECT_EQ(SaveFailureReason(error), "路径被占用") << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
