#pragma once
// One game per data folder. Two games writing one folder undo each other's settings, replace
// each other's saved run and rotate one log, so a game holds an advisory lock on a file in its
// data folder for as long as it runs. The system drops the lock when the holder ends however it
// ends, so a killed game never leaves the folder locked. The lock file holds the holder's
// process id and start time, so the one refused can say who holds the folder.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class FolderLock {
 public:
  // The lock file's name inside the folder it guards.
  static constexpr const char* kFileName = "torchfall.lock";

  // Takes `folder` for this process. Nothing when another game holds it: `error` then says
  // which process ("… is in use by another game (process 4242, started 2027-01-04 22:03:11
  // UTC) …"). A folder where the lock file cannot be made (missing, not writable) is not held by
  // anyone either, and nothing can be written in it: the lock comes back not held, with
  // Problem() saying why, and the game goes on (its saves fail and say so).
  static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string& error);

  [[nodiscard]] bool Held() const { return fd_ >= 0; }
  [[nodiscard]] const std::string& Problem() const { return problem_; }

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  FolderLock(int fd, std::string problem) : fd_(fd), problem_(std::move(problem)) {}
  int fd_ = -1;
  std::string problem_;
};

}  // namespace engine
