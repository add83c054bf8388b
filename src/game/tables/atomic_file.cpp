#include "game/tables/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

std::function<bool(AtomicWriteStep)>& Fault() {
  static std::function<bool(AtomicWriteStep)> fault;
  return fault;
}

bool StepAllowed(AtomicWriteStep step) { return !Fault() || Fault()(step); }

std::string Describe(const std::filesystem::path& path, const char* what, int err) {
  return path.string() + ": " + what + ": " + (err != 0 ? std::strerror(err) : "injected failure");
}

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

// A writer killed before its rename leaves its temporary file behind; the next write of the
// same file clears those, so a player's folder does not fill up with them.
void RemoveStaleTemps(const std::filesystem::path& folder, const std::string& name, const std::string& ours) {
  const std::string prefix = "." + name + ".tmp-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with(prefix) && file != ours) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

}  // namespace

void SetAtomicWriteFaultForTests(std::function<bool(AtomicWriteStep)> fault) { Fault() = std::move(fault); }

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         std::string* error) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::filesystem::path temp =
      folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter.fetch_add(1)));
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
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    return fail("cannot create the temporary file", errno, false);
  }
  if (!StepAllowed(AtomicWriteStep::WriteData)) {
    WriteAll(fd, bytes.data(), bytes.size() / 2);
    ::close(fd);
    return fail("cannot write", 0, true);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    const int err = errno;
    ::close(fd);
    return fail("cannot write", err, true);
  }
  if (!StepAllowed(AtomicWriteStep::SyncFile)) {
    ::close(fd);
    return fail("cannot flush to disk", 0, true);
  }
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail("cannot flush to disk", err, true);
  }
  if (::close(fd) != 0) {
    return fail("cannot close", errno, true);
  }
  if (!StepAllowed(AtomicWriteStep::Rename)) {
    return fail("cannot replace the old file", 0, true);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    return fail("cannot replace the old file", errno, true);
  }
  RemoveStaleTemps(folder, path.filename().string(), temp.filename().string());
  // The rename is only durable once the folder's entry is on disk.
  if (!StepAllowed(AtomicWriteStep::SyncFolder)) {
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

std::optional<std::vector<std::byte>> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error != nullptr) {
      *error = path.string() + ": cannot open for reading";
    }
    return std::nullopt;
  }
  std::vector<std::byte> bytes;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    const auto* p = reinterpret_cast<const std::byte*>(buffer);
    bytes.insert(bytes.end(), p, p + n);
  }
  if (in.bad()) {
    if (error != nullptr) {
      *error = path.string() + ": read error";
    }
    return std::nullopt;
  }
  return bytes;
}
