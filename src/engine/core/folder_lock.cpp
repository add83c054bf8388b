#include "engine/core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {
namespace {

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::array<char, 32> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S UTC", &utc);
  return {text.data(), length};
}

// The holder's line, "pid <n> started <time>", read from the lock file. A holder writes it just
// after it takes the lock, so a reader that comes in between finds it empty: it waits a little.
std::string HolderLine(int fd) {
  constexpr int kTries = 20;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::array<char, 128> buffer{};
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size() - 1, 0);
    if (got > 0) {
      std::string_view line(buffer.data(), static_cast<std::size_t>(got));
      line = line.substr(0, line.find('\n'));
      if (line.starts_with("pid ")) {
        return std::string(line);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// "process 4242, started 2027-01-04 22:03:11 UTC" from "pid 4242 started 2027-01-04 …".
std::string DescribeHolder(std::string_view line) {
  if (line.empty()) {
    return "its process id is not written yet";
  }
  line.remove_prefix(4);
  const std::size_t started = line.find(" started ");
  if (started == std::string_view::npos) {
    return "process " + std::string(line);
  }
  return "process " + std::string(line.substr(0, started)) + ", started " +
         std::string(line.substr(started + 9));
}

}  // namespace

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path path = folder / kFileName;
  // Never follow a link: the lock file is the folder's own, and its line is rewritten.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  bool writable = true;
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A folder made read-only may still hold the file a game locks.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    writable = false;
  }
  if (fd < 0) {
    return FolderLock(-1, "cannot use the lock file " + path.string() + ": " + std::strerror(errno));
  }
  FolderLock lock(fd, {});
  // flock, not fcntl: an fcntl lock is dropped when the process closes any descriptor of the
  // file, and one flock per open file also keeps two sessions of one process apart.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    if (reason == EWOULDBLOCK) {
      error = "the data folder " + folder.string() + " is in use by another game (" +
              DescribeHolder(HolderLine(fd)) +
              "); one game per data folder: close it or give another --data-dir";
      return std::nullopt;
    }
    return FolderLock(-1, "cannot lock " + path.string() + ": " + std::strerror(reason));
  }
  if (!writable) {
    return lock;
  }
  const std::string line = "pid " + std::to_string(::getpid()) + " started " + UtcNow() + "\n";
  // Written over the old line, then cut to it, so a reader never finds the file empty.
  if (::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()) ||
      ::ftruncate(fd, static_cast<off_t>(line.size())) != 0) {
    lock.problem_ = "cannot write the lock file " + path.string() + ": " + std::strerror(errno);
  }
  return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), problem_(std::move(other.problem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    problem_ = std::move(other.problem_);
  }
  return *this;
}

// The file stays: removing it would let a game that opened it just before lock an unlinked file
// while a third locks a new one.
FolderLock::~FolderLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace engine
