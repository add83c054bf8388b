#include "engine/assets/asset_source.h"

#include <zip.h>

#include <fstream>
#include <iterator>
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
    std::error_code ec;
    return std::filesystem::is_regular_file(Full(path), ec);
  }
  [[nodiscard]] bool IsFolder(std::string_view path) const override {
    std::error_code ec;
    return std::filesystem::is_directory(Full(path), ec);
  }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view path) const override {
    if (!IsFile(path)) {
      return std::nullopt;
    }
    std::ifstream in(Full(path), std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  [[nodiscard]] std::vector<std::string> List(std::string_view folder) const override {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Full(folder), ec)) {
      if (entry.is_regular_file(ec)) {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

 private:
  [[nodiscard]] std::filesystem::path Full(std::string_view path) const {
    return path.empty() ? root_ : root_ / std::filesystem::path(std::string(path));
  }
  std::filesystem::path root_;
};

class ZipSource final : public AssetSource {
 public:
  ZipSource(zip_t* archive, std::string file) : archive_(archive), file_(std::move(file)) {}
  ~ZipSource() override { zip_discard(archive_); }
  ZipSource(const ZipSource&) = delete;
  ZipSource& operator=(const ZipSource&) = delete;

  [[nodiscard]] std::string Describe() const override { return file_; }
  [[nodiscard]] bool IsFile(std::string_view path) const override {
    return zip_name_locate(archive_, std::string(path).c_str(), 0) >= 0;
  }
  [[nodiscard]] bool IsFolder(std::string_view path) const override {
    const std::string prefix = std::string(path) + "/";
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (name != nullptr && std::string_view(name).starts_with(prefix)) {
        return true;
      }
    }
    return false;
  }
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Read(std::string_view path) const override {
    const std::string name(path);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
      return std::nullopt;
    }
    zip_file_t* entry = zip_fopen(archive_, name.c_str(), 0);
    if (entry == nullptr) {
      return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    const zip_int64_t got = zip_fread(entry, bytes.data(), bytes.size());
    zip_fclose(entry);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
      Log::Error(file_ + ": entry \"" + name + "\" cannot be read");
      return std::nullopt;
    }
    return bytes;
  }
  [[nodiscard]] std::vector<std::string> List(std::string_view folder) const override {
    std::vector<std::string> names;
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (raw == nullptr) {
        continue;
      }
      std::string_view name(raw);
      if (!name.starts_with(prefix)) {
        continue;
      }
      name.remove_prefix(prefix.size());
      if (!name.empty() && name.find('/') == std::string_view::npos) {
        names.emplace_back(name);
      }
    }
    return names;
  }

 private:
  zip_t* archive_;
  std::string file_;
};

}  // namespace

std::unique_ptr<AssetSource> MakeFolderSource(std::filesystem::path root) {
  return std::make_unique<FolderSource>(std::move(root));
}

std::unique_ptr<AssetSource> OpenZipSource(const std::filesystem::path& file) {
  int error = 0;
  zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) {
    zip_error_t detail;
    zip_error_init_with_code(&detail, error);
    Log::Error(file.string() + ": not a readable archive: " + zip_error_strerror(&detail));
    zip_error_fini(&detail);
    return nullptr;
  }
  return std::make_unique<ZipSource>(archive, file.string());
}

}  // namespace engine
