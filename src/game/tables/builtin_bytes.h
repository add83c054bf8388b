#pragma once
// The game's built-in raw-bytes resources ("Binary/EnemyData", "Setting/AudioSetting"). By
// default they are the files <asset root>/<path>.bytes; the resource database replaces the
// loader once it exists, and tests plug in bytes of their own. The loader and the root belong
// to the current world's run: a new world starts from the defaults.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace torchfall {

using BuiltinBytesLoader = std::function<std::optional<std::vector<std::byte>>(std::string_view path)>;

// Nothing when there is no such resource, or the path is absolute or climbs out with "..".
std::optional<std::vector<std::byte>> LoadBuiltinBytes(std::string_view path);

// An empty loader restores the default file lookup.
void SetBuiltinBytesLoader(BuiltinBytesLoader loader);

void SetBuiltinAssetRoot(const std::filesystem::path& root);
[[nodiscard]] const std::filesystem::path& BuiltinAssetRoot();

}  // namespace torchfall
