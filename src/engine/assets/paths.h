#pragma once
// The three folders of the program: the asset root (built-in resources), the read-only data
// folder (packed archives) and the persistent data folder (tables and settings written back).
//
// Defaults: the asset root is <folder of the executable>/../share/torchfall/assets and the
// data folder <exe>/../share/torchfall/data, the same in the build tree and an installed tree.
// The persistent folder is the platform's preference folder (SDL_GetPrefPath, installed by the
// SDL backend), else $XDG_DATA_HOME/torchfall or ~/.local/share/torchfall.
//
// main() calls Paths::Configure with the --assets / --data-dir values it parsed;
// TORCHFALL_DATA_DIR overrides the persistent folder when --data-dir is absent.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::Paths {

// The folder holding the running executable.
std::filesystem::path ExecutableDir();

std::filesystem::path AssetRoot();
void SetAssetRoot(std::filesystem::path root);

// Read-only data: packed archives live in DataRoot()/<platform folder>/.
std::filesystem::path DataRoot();
void SetDataRoot(std::filesystem::path root);

// Made on first use when missing.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(std::filesystem::path path);

// The backend's idea of the persistent folder (the SDL backend installs SDL_GetPrefPath).
using PrefPathProvider = std::function<std::optional<std::filesystem::path>()>;
void SetPrefPathProvider(PrefPathProvider provider);

// Applies the command line (--assets DIR, --data-dir DIR) and then TORCHFALL_DATA_DIR.
void Configure(const std::optional<std::string>& assets_dir, const std::optional<std::string>& data_dir);

// Tests: a fresh, empty persistent folder under the system's temporary folder.
std::filesystem::path UseFreshTemporaryPersistentPath();

// Forgets every override (tests).
void ResetForTests();

}  // namespace engine::Paths
