/*
 * Turns a resource path into bytes. The path is vetted first, then handed to the installed loader
 * if there is one, otherwise looked up as a file under the asset root. Loader and root sit
 * together in one BuiltinSource obtained from engine::RunState, which the setters write and each
 * load consults afresh.
 */
#include "game/tables/builtin_bytes.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/run_state.h"
#include "game/tables/atomic_file.h"

namespace torchfall {

namespace {

// The installed layout and the build tree agree: <prefix>/bin/<program> beside
// <prefix>/share/torchfall/assets.
std::filesystem::path DefaultRoot() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    // Relative, so this fallback depends on the working directory.
    return std::filesystem::path("share") / "torchfall" / "assets";
  }
  // For /opt/game/bin/app this gives /opt/game/share/torchfall/assets; the ".." is folded
  // textually, without touching the disk.
  return (exe.parent_path() / ".." / "share" / "torchfall" / "assets").lexically_normal();
}

struct BuiltinSource {
  BuiltinBytesLoader loader;
  std::optional<std::filesystem::path> root;  // DefaultRoot() until set
};

BuiltinBytesLoader& Loader() { return engine::RunState::Local<BuiltinSource>().loader; }

std::filesystem::path& Root() {
  std::optional<std::filesystem::path>& root = engine::RunState::Local<BuiltinSource>().root;
  // Worked out on first use, then kept.
  if (!root) {
    root = DefaultRoot();
  }
  return *root;
}

bool IsSafeResourcePath(std::string_view path) {
  if (path.empty()) {
    return false;
  }
  const std::filesystem::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
    return false;
  }
  // Compares whole components: "a..b" passes, while "a/../b" is refused although it stays inside
  // the root.
  return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// The shipped resources are tables and settings of a few kilobytes each.
constexpr std::size_t kLargestBuiltinFile = std::size_t{16} << 20;

}  // namespace

std::optional<std::vector<std::byte>> LoadBuiltinBytes(std::string_view path) {
  if (!IsSafeResourcePath(path)) {
    return std::nullopt;
  }
  // An installed loader has the final say: when it returns nothing, the files are not tried.
  if (Loader()) {
    return Loader()(path);
  }
  const std::filesystem::path file = Root() / (std::string(path) + ".bytes");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    return std::nullopt;
  }
  return ReadWholeFile(file, kLargestBuiltinFile, nullptr);
}

void SetBuiltinBytesLoader(BuiltinBytesLoader loader) { Loader() = std::move(loader); }

void SetBuiltinAssetRoot(const std::filesystem::path& root) { Root() = root; }

const std::filesystem::path& BuiltinAssetRoot() { return Root(); }

}  // namespace torchfall
