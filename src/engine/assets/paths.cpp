/*
 * Works out where the program reads its assets and data and where it writes, and remembers any
 * override. Overrides sit in a per-run State; without one, the two read-only roots are computed
 * from the executable's folder on each call, while the persistent folder comes from a chain of
 * fallbacks and is then kept. Setters pass their path through Clean, so a later change of working
 * directory does not normally move a stored folder.
 */
#include "engine/assets/paths.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/run_state.h"

namespace engine::Paths {

namespace {

struct State {
  // An empty optional means no override. For persistent it can also mean not worked out yet, as
  // PersistentDataPath stores its default here.
  std::optional<std::filesystem::path> asset_root;
  std::optional<std::filesystem::path> data_root;
  std::optional<std::filesystem::path> persistent;
};

State& S() { return RunState::Local<State>(); }

std::filesystem::path ShareDir() { return ExecutableDir() / ".." / "share" / "torchfall"; }

// Normalises by text alone, so the path need not exist and links are not followed:
// /opt/x/bin/../share becomes /opt/x/share. If no absolute form can be had, the path is normalised
// as given.
std::filesystem::path Clean(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// The first source that yields a folder wins. A preference finder that returns nothing falls
// through to the environment, and a variable set to an empty string counts as unset.
std::filesystem::path DefaultPersistent() {
  if (const PrefFolder* pref_folder = Installation<PrefFolder>::Current(); pref_folder && pref_folder->find) {
    if (std::optional<std::filesystem::path> pref = pref_folder->find()) {
      return *pref;
    }
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "torchfall";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "torchfall";
  }
  return std::filesystem::temp_directory_path() / "torchfall";
}

}  // namespace

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  // On Linux this link names the running binary. When it cannot be read, the working directory
  // stands in.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return std::filesystem::current_path(ec);
  }
  return exe.parent_path();
}

std::filesystem::path AssetRoot() { return S().asset_root ? *S().asset_root : Clean(ShareDir() / "assets"); }
void SetAssetRoot(const std::filesystem::path& root) { S().asset_root = Clean(root); }

std::filesystem::path DataRoot() { return S().data_root ? *S().data_root : Clean(ShareDir() / "data"); }
void SetDataRoot(const std::filesystem::path& root) { S().data_root = Clean(root); }

// The folder is created on every call, so one deleted during the run comes back. A failure is only
// logged; the path is still returned, and callers may find that it does not exist.
std::filesystem::path PersistentDataPath() {
  if (!S().persistent) {
    S().persistent = Clean(DefaultPersistent());
  }
  std::error_code ec;
  std::filesystem::create_directories(*S().persistent, ec);
  if (ec) {
    Log::Error("persistent data folder " + S().persistent->string() + " cannot be made: " + ec.message());
  }
  return *S().persistent;
}
void SetPersistentDataPath(const std::filesystem::path& path) { S().persistent = Clean(path); }

// Here data_dir moves the persistent folder, not DataRoot. An empty argument counts as absent, so
// the environment variable is then consulted.
void Configure(const std::optional<std::string>& assets_dir, const std::optional<std::string>& data_dir) {
  if (assets_dir && !assets_dir->empty()) {
    SetAssetRoot(*assets_dir);
  }
  if (data_dir && !data_dir->empty()) {
    SetPersistentDataPath(*data_dir);
  } else if (const char* env = std::getenv("TORCHFALL_DATA_DIR"); env != nullptr && *env != '\0') {
    SetPersistentDataPath(env);
  }
}

std::filesystem::path UseFreshTemporaryPersistentPath() {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    // The process id separates running programs, the counter separates calls within one, and the
    // random part helps to avoid leftovers of an earlier process with the same id.
    std::filesystem::path candidate =
        base / ("torchfall-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(seed() % 100000));
    std::error_code ec;
    // True only when this call made the folder, so an existing one is never reused; a name already
    // taken leads to another round with a new counter value.
    if (std::filesystem::create_directory(candidate, ec)) {
      SetPersistentDataPath(candidate);
      return candidate;
    }
    // Any other error would probably repeat for each name, so the loop ends here instead of
    // spinning.
    if (ec && ec != std::errc::file_exists) {
      Log::Error("temporary data folder " + candidate.string() + " cannot be made: " + ec.message());
      SetPersistentDataPath(candidate);
      return candidate;
    }
  }
}

}  // namespace engine::Paths
