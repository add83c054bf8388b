#pragma once
// The first scene of a run: the boot scene (tables, then the title), or the one named by
// --scene; and the check that the resource folder holds what a run needs.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Empty when `asset_root` holds what a run reads first; else one line that names the folder
// and what is missing in it. `given` says whether the folder came from --assets.
std::string CheckAssetRoot(const std::filesystem::path& asset_root, bool given);

// The build index of the scene `choice` names: a name from Scenes/BuildSettings.json in any
// case ("demo"), a scene path ("Scenes/Demo") or a build index ("3"). Nothing (with `error`
// listing the valid names) when there is no such scene.
std::optional<int> ResolveSceneChoice(const std::filesystem::path& asset_root, const std::string& choice,
                                      std::string& error);

// Loads the scene with this build index; false (after an error line) when it fails.
bool StartFirstScene(int build_index);

}  // namespace app
