#pragma once
// The three folders of the program: the asset root (built-in resources), the read-only data
// folder (packed archives) and the persistent data folder (tables and settings written back).
//
// Defaults: the asset root is <folder of the executable>/../share/torchfall/assets and the
// data folder <exe>/../share/torchfall/data, the same in the build tree and an installed tree.
// The persistent folder is the platform's preference folder (SDL_GetPrefPath, installed by the
// SDL backend), else $XDG_DATA_HOME/torchfall or ~/.local/share/torchfall.
//
// The program calls Paths::Configure with the --assets / --data-dir values it parsed;
// TORCHFALL_DATA_DIR overrides the persistent folder when --data-dir is absent. The folders
// chosen belong to the current world's run: a new world starts from the defaults. The
// preference folder is the platform's, installed for the process (Installation<PrefFolder>).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/installation.h"

namespace engine::Paths {

// The folder holding the running executable.
std::filesystem::path ExecutableDir();

std::filesystem::path AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);

// Read-only data: packed archives live in DataRoot()/<platform folder>/.
std::filesystem::path DataRoot();
void SetDataRoot(const std::filesystem::path& root);

// Made on first use when missing.
std::filesystem::path PersistentDataPath();
void SetPersistentDataPath(const std::filesystem::path& path);

// The backend's idea of the persistent folder (the SDL backend installs SDL_GetPrefPath).
struct PrefFolder {
  std::function<std::optional<std::filesystem::path>()> find;
};

// Applies the command line (--assets DIR, --data-dir DIR) and then TORCHFALL_DATA_DIR.
void Configure(const std::optional<std::string>& assets_dir, const std::optional<std::string>& data_dir);

// Tests: a fresh, empty persistent folder under the system's temporary folder.
std::filesystem::path UseFreshTemporaryPersistentPath();

}  // namespace engine::Paths
