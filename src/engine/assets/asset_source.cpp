/*
 * Serves resource bytes by relative path from a folder on disk or from a zip archive, with absence
 * reported as false, nullopt or an empty list. The folder kind asks the file system afresh on each
 * call, while the archive kind keeps one open handle and reaches libzip through a table of
 * function pointers. That table is filled by the first OpenZipSource call and shared by later
 * ones, so an archive source is built only once the table is complete. Both factories hand the
 * caller sole ownership, and the archive handle closes together with its source.
 */
#include "engine/assets/asset_source.h"

#include <dlfcn.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Linux paths are bytes, and our resource names are UTF-8 bytes, so no conversion is needed.
class FolderSource final : public AssetSource {
 public:
  explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}

  [[nodiscard]] std::string Describe() const override { return root_.string(); }
  [[nodiscard]] bool IsFile(std::string_view path) const override {
    // The error_code overload turns a failed lookup, such as a missing path, into false instead of
    // an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(Full(path), ec);
  }
  [[nodiscard]] bool IsFolder(std::string_view path) const override {
    std::error_code ec;
    return std::filesystem::is_directory(Full(path), ec);
  }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view path) const override {
    // Linux lets a directory be opened for reading too, so the file check has to come before the
    // stream is opened.
    if (!IsFile(path)) {
      return std::nullopt;
    }
    std::ifstream in(Full(path), std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    // Stream buffer iterators copy raw bytes; formatted extraction with >> would skip whitespace
    // bytes.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  [[nodiscard]] std::vector<std::string> List(std::string_view folder) const override {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the iterator equals the end, so the result is
    // an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(Full(folder), ec)) {
      if (entry.is_regular_file(ec)) {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

 private:
  [[nodiscard]] std::filesystem::path Full(std::string_view path) const {
    // Appending an empty path would add a trailing separator ("assets" becomes "assets/"), so the
    // top folder is returned as it is.
    return path.empty() ? root_ : root_ / std::filesystem::path(std::string(path));
  }
  std::filesystem::path root_;
};

// libzip (and the crypto library it links for encrypted archives, 1.4 MB resident) is loaded
// when the first archive is opened: a game run from its asset folders never needs it. Loaded
// once, never unloaded.
struct Zip {
  // decltype takes the exact signatures from zip.h without calling the functions, so the program
  // needs no link-time reference to libzip.
  decltype(&zip_open) open = nullptr;
  decltype(&zip_discard) discard = nullptr;
  decltype(&zip_name_locate) name_locate = nullptr;
  decltype(&zip_get_num_entries) get_num_entries = nullptr;
  decltype(&zip_get_name) get_name = nullptr;
  decltype(&zip_stat_init) stat_init = nullptr;
  decltype(&zip_stat) stat = nullptr;
  decltype(&zip_fopen) fopen = nullptr;
  decltype(&zip_fread) fread = nullptr;
  decltype(&zip_fclose) fclose = nullptr;
  decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
  decltype(&zip_error_strerror) error_strerror = nullptr;
  decltype(&zip_error_fini) error_fini = nullptr;
};

// Looks up one symbol and, when it is absent, adds its name to `missing`. Failures are collected
// rather than stopping at the first, so the error can read "zip_stat, zip_fread".
template <typename Function>
void Resolve(void* library, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(dlsym(
      library, name));  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives untyped addresses
  if (function == nullptr) {
    missing += missing.empty() ? name : std::string(", ") + name;
  }
}

// libzip's functions, or null with `error` saying why it cannot be loaded.
const Zip* LoadZip(std::string& error) {
  static Zip zip;
  static std::string failure;
  // The static initialiser runs once, even with several threads calling. A failure is therefore
  // final for the process: later calls return null with the same stored text and do not try again.
  static const bool loaded = [] {
    void* library = nullptr;
    for (const char* name : {"libzip.so.4", "libzip.so"}) {
      // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
      // keeps libzip's symbols out of the lookups of other libraries.
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
      if (library != nullptr) {
        break;
      }
    }
    if (library == nullptr) {
      const char* why = dlerror();
      failure = std::string("libzip (libzip.so.4) cannot be loaded: ") + (why != nullptr ? why : "not found");
      return false;
    }
    std::string missing;
    Resolve(library, "zip_open", zip.open, missing);
    Resolve(library, "zip_discard", zip.discard, missing);
    Resolve(library, "zip_name_locate", zip.name_locate, missing);
    Resolve(library, "zip_get_num_entries", zip.get_num_entries, missing);
    Resolve(library, "zip_get_name", zip.get_name, missing);
    Resolve(library, "zip_stat_init", zip.stat_init, missing);
    Resolve(library, "zip_stat", zip.stat, missing);
    Resolve(library, "zip_fopen", zip.fopen, missing);
    Resolve(library, "zip_fread", zip.fread, missing);
    Resolve(library, "zip_fclose", zip.fclose, missing);
    Resolve(library, "zip_error_init_with_code", zip.error_init_with_code, missing);
    Resolve(library, "zip_error_strerror", zip.error_strerror, missing);
    Resolve(library, "zip_error_fini", zip.error_fini, missing);
    // One absent function rejects the whole table, so callers need no null check on single
    // pointers.
    if (!missing.empty()) {
      failure = "libzip lacks " + missing;
      return false;
    }
    return true;
  }();
  if (!loaded) {
    error = failure;
    return nullptr;
  }
  return &zip;
}

class ZipSource final : public AssetSource {
 public:
  // Takes ownership of `archive`. `zip` is kept by address and must outlive this object, which the
  // static table in LoadZip does.
  ZipSource(const Zip& zip, zip_t* archive, std::string file)
      : zip_(&zip), archive_(archive), file_(std::move(file)) {}
  // Discard closes the archive without writing anything back. Copying is deleted because two
  // owners would close the same handle twice.
  ~ZipSource() override { zip_->discard(archive_); }
  ZipSource(const ZipSource&) = delete;
  ZipSource& operator=(const ZipSource&) = delete;

  [[nodiscard]] std::string Describe() const override { return file_; }
  [[nodiscard]] bool IsFile(std::string_view path) const override {
    // The view may lack a terminating null, hence the string copy. Flags of 0 ask for an exact,
    // case-sensitive match of the full entry name; -1 means none.
    return zip_->name_locate(archive_, std::string(path).c_str(), 0) >= 0;
  }
  [[nodiscard]] bool IsFolder(std::string_view path) const override {
    // An archive need not hold entries for its folders, so a folder exists when some entry name
    // begins with it. The slash keeps "Sprite" from matching "Sprites/Floor.svg".
    const std::string prefix = std::string(path) + "/";
    const zip_int64_t count = zip_->get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* name = zip_->get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (name != nullptr && std::string_view(name).starts_with(prefix)) {
        return true;
      }
    }
    return false;
  }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view path) const override {
    const std::string name(path);
    zip_stat_t stat;
    zip_->stat_init(&stat);
    // libzip marks in `valid` which fields it filled in; without the size bit, stat.size cannot be
    // used to size the buffer.
    if (zip_->stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
      return std::nullopt;
    }
    zip_file_t* entry = zip_->fopen(archive_, name.c_str(), 0);
    if (entry == nullptr) {
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    const zip_int64_t got = zip_->fread(entry, bytes.data(), bytes.size());
    // Closed before the result is checked, so the success and failure paths both release the
    // entry.
    zip_->fclose(entry);
    // A negative count is a read error and a smaller one a truncated entry; neither yields partial
    // bytes.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
      Log::Error(file_ + ": entry \"" + name + "\" cannot be read");
      return std::nullopt;
    }
    return bytes;
  }
  [[nodiscard]] std::vector<std::string> List(std::string_view folder) const override {
    std::vector<std::string> names;
    // The top folder needs an empty prefix, since relative entry names do not begin with "/".
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    const zip_int64_t count = zip_->get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* raw = zip_->get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (raw == nullptr) {
        continue;
      }
      std::string_view name(raw);
      if (!name.starts_with(prefix)) {
        continue;
      }
      name.remove_prefix(prefix.size());
      // For the folder "Sprite", "Sprite/Floor.svg" leaves "Floor.svg" and is kept.
      // "Sprite/UI/Icon.svg" leaves "UI/Icon.svg", which lies deeper, and the folder entry
      // "Sprite/" leaves nothing; both are dropped.
      if (!name.empty() && name.find('/') == std::string_view::npos) {
        names.emplace_back(name);
      }
    }
    return names;
  }

 private:
  const Zip* zip_;
  zip_t* archive_;
  std::string file_;
};

}  // namespace

// The root is not checked here: with a missing folder the source is still created, and its lookups
// find nothing.
std::unique_ptr<AssetSource> MakeFolderSource(std::filesystem::path root) {
  return std::make_unique<FolderSource>(std::move(root));
}

std::unique_ptr<AssetSource> OpenZipSource(const std::filesystem::path& file) {
  std::string why;
  const Zip* zip = LoadZip(why);
  if (zip == nullptr) {
    Log::Error(file.string() + ": archives cannot be read: " + why);
    return nullptr;
  }
  int error = 0;
  // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): LoadZip returns only a table it resolved whole
  zip_t* archive = zip->open(file.string().c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) {
    zip_error_t detail;
    // zip_open reports only a code, which has to be wrapped in a zip_error_t to get a text. That
    // text belongs to `detail`, so it is logged before error_fini releases it.
    zip->error_init_with_code(&detail, error);
    Log::Error(file.string() + ": not a readable archive: " + zip->error_strerror(&detail));
    zip->error_fini(&detail);
    return nullptr;
  }
  return std::make_unique<ZipSource>(*zip, archive, file.string());
}

}  // namespace engine
