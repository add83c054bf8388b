#include "game/tables/atomic_file.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill is declared here, <csignal> need not
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

namespace torchfall {

namespace {

// The function-local static is built on first use, so the hook does not depend on the order in
// which globals are initialised.
std::function<bool(AtomicWriteStep)>& Fault() {
  static std::function<bool(AtomicWriteStep)> fault;
  return fault;
}

bool StepAllowed(AtomicWriteStep step) { return !Fault() || Fault()(step); }

// An err of 0 marks a failure forced by the test hook, which has no system error to describe.
std::string Describe(const std::filesystem::path& path, const char* what, int err) {
  return path.string() + ": " + what + ": " + (err != 0 ? std::strerror(err) : "injected failure");
}

// One write may take fewer bytes than asked: if 4 of 10 are taken, the pointer moves on by 4 and 6
// remain. On failure errno is left for the caller to read.
bool WriteAll(int fd, const std::byte* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::string_view kTempMark = ".tmp-";

// A leftover older than this is removed whatever its process id says: a write takes
// milliseconds, and a process id that is alive a day later has most likely been reused.
constexpr auto kAbandonedAfter = std::chrono::hours(24);

std::string TempPrefix(const std::string& name) { return "." + name + std::string(kTempMark); }

// The process id in ".<name>.tmp-<pid>-<n>", or nothing when the name is not of that form.
std::optional<pid_t> WriterOf(std::string_view file, std::string_view prefix) {
  if (!file.starts_with(prefix)) {
    return std::nullopt;
  }
  file.remove_prefix(prefix.size());
  const auto dash = file.find('-');
  // Both numbers must be present. For "412-3" after the prefix the dash is at 3 and the result is
  // 412; "-3" and "412-" are refused.
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == file.size()) {
    return std::nullopt;
  }
  long long pid = 0;
  const auto [end, ec] = std::from_chars(file.data(), file.data() + dash, pid);
  // The digits must run right up to the dash. Zero is refused because kill would take it as the
  // caller's whole process group.
  if (ec != std::errc() || end != file.data() + dash || pid <= 0) {
    return std::nullopt;
  }
  for (const char c : file.substr(dash + 1)) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 only checks that the process exists. Failing with EPERM means it exists under another
// user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

bool IsAbandoned(const std::filesystem::path& file) {
  struct stat st {};
  // lstat looks at a link itself and not at its target. A file whose age cannot be read is kept.
  if (::lstat(file.c_str(), &st) != 0) {
    return false;
  }
  const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
  return std::chrono::system_clock::now() - modified > kAbandonedAfter;
}

// Clears what killed writers of the same file left behind, so a player's folder does not fill
// up with them. Our own process's other temporaries belong to writes still in progress (a
// failed write removes its own), and so do those of any process still running.
void RemoveStaleTemps(const std::filesystem::path& folder, const std::string& name) {
  const std::string prefix = TempPrefix(name);
  const pid_t self = ::getpid();
  std::error_code ec;
  // With the error code overload a folder that cannot be opened gives an empty loop, since failed
  // cleanup must not fail the write.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    const auto writer = WriterOf(file, prefix);
    if (!writer) {
      continue;
    }
    // The age test applies to our own process id too, as an old file may carry an id that has
    // since been reused. A dead writer's file goes at once.
    const bool stale = (*writer != self && ProcessIsGone(*writer)) || IsAbandoned(entry.path());
    if (stale) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

}  // namespace

void SetAtomicWriteFaultForTests(std::function<bool(AtomicWriteStep)> fault) { Fault() = std::move(fault); }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string* error) {
  // Shared by all threads of the process, so two writes of the same file at once get different
  // temporary names.
  static std::atomic<unsigned> counter{0};
  // A bare file name has no parent, so "." is used. The temporary must share the target's folder
  // because rename cannot cross file systems.
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::filesystem::path temp =
      folder / (TempPrefix(path.filename().string()) + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1)));
  // The error number arrives by value, so the unlink cannot overwrite it before it is described.
  auto fail = [&](const char* what, int err, bool remove_temp) {
    if (remove_temp) {
      ::unlink(temp.c_str());
    }
    if (error != nullptr) {
      *error = Describe(path, what, err);
    }
    return false;
  };

  if (!StepAllowed(AtomicWriteStep::CreateTemp)) {
    return fail("cannot create the temporary file", 0, false);
  }
  // O_EXCL refuses an existing file. That file would not be ours, so this failure does not remove
  // it.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    return fail("cannot create the temporary file", errno, false);
  }
  if (!StepAllowed(AtomicWriteStep::WriteData)) {
    // Leaves half the data in the temporary, as an interrupted write would, before the failure is
    // reported.
    WriteAll(fd, bytes.data(), bytes.size() / 2);
    ::close(fd);
    return fail("cannot write", 0, true);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    // Saved first, because close may change errno.
    const int err = errno;
    ::close(fd);
    return fail("cannot write", err, true);
  }
  if (!StepAllowed(AtomicWriteStep::SyncFile)) {
    ::close(fd);
    return fail("cannot flush to disk", 0, true);
  }
  // Flushed before the rename; otherwise a crash could leave the final name pointing at data that
  // never reached the disk.
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail("cannot flush to disk", err, true);
  }
  // Some file systems report a delayed write error only at close, so the result is checked while
  // the old file is still in place.
  if (::close(fd) != 0) {
    return fail("cannot close", errno, true);
  }
  if (!StepAllowed(AtomicWriteStep::Rename)) {
    return fail("cannot replace the old file", 0, true);
  }
  // Swaps the name in one step, so up to this point every failure leaves the old file untouched.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    return fail("cannot replace the old file", errno, true);
  }
  RemoveStaleTemps(folder, path.filename().string());
  // The rename is only durable once the folder's entry is on disk.
  if (!StepAllowed(AtomicWriteStep::SyncFolder)) {
    // The new contents are already in place and the temporary name is gone, so false from here on
    // means durability is not confirmed, not that the old file remains.
    return fail("cannot flush the folder to disk", 0, false);
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    return fail("cannot open the folder to flush it", errno, false);
  }
  const int synced = ::fsync(dir);
  const int err = errno;
  ::close(dir);
  if (synced != 0) {
    return fail("cannot flush the folder to disk", err, false);
  }
  return true;
}

bool CreateFolders(const std::filesystem::path& folder, std::string* error) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    // Builds the path a level at a time: "/a/b" gives "/", "/a" and "/a/b". Folders already made
    // stay if a later level fails.
    partial /= part;
    // The root needs no creating, and a trailing slash yields an empty last part.
    if (part.empty() || part == partial.root_path()) {
      continue;
    }
    // Trying first and looking afterwards means that a folder made by someone else in the meantime
    // still counts as success.
    if (::mkdir(partial.c_str(), 0755) == 0) {
      continue;
    }
    const int err = errno;
    struct stat st {};
    // stat follows links, so a link to a folder is accepted. If stat itself fails, the saved mkdir
    // error is reported below.
    if (err == EEXIST && ::stat(partial.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        continue;
      }
      if (error != nullptr) {
        *error = "cannot create the folder " + partial.string() + ": a file of that name is in the way";
      }
      return false;
    }
    if (error != nullptr) {
      *error = "cannot create the folder " + partial.string() + ": " + std::strerror(err);
    }
    return false;
  }
  return true;
}

namespace {

// What a path that is not a plain file is, for the message that says why it was not read.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a named pipe";
  }
  if (S_ISCHR(mode)) {
    return "a character device";
  }
  if (S_ISBLK(mode)) {
    return "a block device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

}  // namespace

std::optional<std::vector<std::byte>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                                                    std::string* error) {
  auto refuse = [&](const std::string& why) -> std::optional<std::vector<std::byte>> {
    if (error != nullptr) {
      *error = path.string() + ": " + why;
    }
    return std::nullopt;
  };
  auto fail = [&](const char* what, int err) {
    return refuse(std::string(what) + ": " + std::strerror(err));
  };
  // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come; the kind
  // of file is then known from fstat before a single byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return fail("cannot open for reading", errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail("cannot read", err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(std::string("not read: it is ") + KindOf(st.st_mode) + ", not a regular file");
  }
  if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    return refuse(std::to_string(st.st_size) + " bytes, more than this file can hold (at most " +
                  std::to_string(limit) + ")");
  }
  std::vector<std::byte> bytes;
  try {
    if (st.st_size > 0) {
      bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    std::byte buffer[65536];
    // A file that grows while it is read (or whose size the system does not know, as for some
    // special file systems) is still read no further than the limit and one byte to see it go
    // past.
    for (;;) {
      const std::size_t room = limit - std::min(limit, bytes.size()) + 1;
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
      if (n == 0) {
        break;
      }
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        const int err = errno;
        ::close(fd);
        return fail("cannot read", err);
      }
      bytes.insert(bytes.end(), buffer, buffer + n);
      if (bytes.size() > limit) {
        ::close(fd);
        return refuse("more than this file can hold (at most " + std::to_string(limit) + " bytes)");
      }
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return fail("cannot read", ENOMEM);
  }
  ::close(fd);
  return bytes;
}

}  // namespace torchfall
