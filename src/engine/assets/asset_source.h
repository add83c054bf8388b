#pragma once
// Where resource files come from: the asset folder, or a packed archive. Paths are relative,
// with "/" separators and extensions ("Sprite/Floor.svg").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // For error lines: the folder or archive file.
  [[nodiscard]] virtual std::string Describe() const = 0;
  [[nodiscard]] virtual bool IsFile(std::string_view path) const = 0;
  [[nodiscard]] virtual bool IsFolder(std::string_view path) const = 0;
  [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>> Read(std::string_view path) const = 0;
  // Names of the files directly inside `folder` ("" is the top), in no particular order.
  [[nodiscard]] virtual std::vector<std::string> List(std::string_view folder) const = 0;
};

std::unique_ptr<AssetSource> MakeFolderSource(std::filesystem::path root);

// A zip archive read with libzip; null with a logged error when the file is no archive.
std::unique_ptr<AssetSource> OpenZipSource(const std::filesystem::path& file);

}  // namespace engine
