/*
 * Decides whether a resource folder can be used and which scene a run starts in. ReadBuildScenes
 * reads the scene list and ResolveSceneChoice matches the user's text against it; a position in
 * that list is the build index that StartFirstScene takes. Problems with the folder, the list or
 * the choice come back as text for the caller to show. No state is kept, so each resolve reads the
 * list from disk again.
 */
#include "app/startup_scene.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "game/demo/battle_start.h"
#include "game/ui/views/start_view.h"

namespace app {
namespace {

constexpr const char* kBuildSettings = "Scenes/BuildSettings.json";
// The scene list is a few lines; anything this big is not one.
constexpr std::uintmax_t kLargestBuildSettings = 1 << 20;

// The four-iterator std::equal makes texts of different length unequal. The casts matter because
// std::tolower is undefined for a negative char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The part after the last slash: "Scenes/Demo" gives "Demo". Without a slash, rfind returns npos
// and npos + 1 wraps to 0, so the whole path is kept.
std::string_view StemOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The scene paths of the build list, or nothing with `error` naming the file and the place.
std::optional<std::vector<std::string>> ReadBuildScenes(const std::filesystem::path& asset_root,
                                                        std::string& error) {
  const std::filesystem::path file = asset_root / kBuildSettings;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": " + ec.message();
    return std::nullopt;
  }
  if (size > kLargestBuildSettings) {
    error = file.string() + ": " + std::to_string(size) + " bytes is too large for a scene list";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  // With exceptions turned off, bad input comes back as a discarded value, and so does a file that
  // could not be opened, as its stream yields nothing.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object() || !j.contains("scenes") || !j.at("scenes").is_array()) {
    error = file.string() + ": /scenes: expected a list of scene paths";
    return std::nullopt;
  }
  std::vector<std::string> scenes;
  for (std::size_t i = 0; i < j.at("scenes").size(); ++i) {
    const nlohmann::json& scene = j.at("scenes")[i];
    // One bad entry rejects the whole list: skipping it would shift the build index of each scene
    // after it.
    if (!scene.is_string()) {
      error = file.string() + ": /scenes/" + std::to_string(i) + ": expected a scene path";
      return std::nullopt;
    }
    scenes.push_back(scene.get<std::string>());
  }
  return scenes;
}

}  // namespace

std::string CheckAssetRoot(const std::filesystem::path& asset_root, bool given) {
  const std::string folder =
      given ? "--assets " + asset_root.string() : "the built-in resource folder " + asset_root.string();
  // With an error code, a query the system refuses counts as false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(asset_root, ec)) {
    return folder + ": " + (std::filesystem::exists(asset_root, ec) ? "not a folder" : "no such folder");
  }
  // What every run reads first: the scene list and the compiled tables the boot scene loads.
  std::vector<std::string> missing;
  if (!std::filesystem::is_regular_file(asset_root / kBuildSettings, ec)) {
    missing.emplace_back(kBuildSettings);
  }
  if (!std::filesystem::is_directory(asset_root / "Binary", ec)) {
    missing.emplace_back("Binary/ (the compiled tables)");
  }
  if (missing.empty()) {
    return {};
  }
  std::string message = folder + ": not a resource folder, it has no ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    message += (i == 0 ? "" : " and no ") + missing[i];
  }
  return message + (given ? "" : " (build it with cmake --build, or give --assets DIR)");
}

std::optional<int> ResolveSceneChoice(const std::filesystem::path& asset_root, const std::string& choice,
                                      std::string& error) {
  const std::optional<std::vector<std::string>> scenes = ReadBuildScenes(asset_root, error);
  if (!scenes) {
    return std::nullopt;
  }
  int index = -1;
  const char* end = choice.data() + choice.size();
  // A text must be a number to its last character to count as an index. "3" does; "3d" stops early
  // and is compared as a name, and so is a number too large for an int. "-1" parses but fails the
  // range check and ends in the error below.
  if (auto [ptr, ec] = std::from_chars(choice.data(), end, index); ec == std::errc() && ptr == end) {
    if (index >= 0 && static_cast<std::size_t>(index) < scenes->size()) {
      return index;
    }
  } else {
    // When two entries match, the one listed first wins.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
      if (SameIgnoringCase((*scenes)[i], choice) || SameIgnoringCase(StemOf((*scenes)[i]), choice)) {
        return static_cast<int>(i);
      }
    }
  }
  error = "--scene " + choice + ": no such scene; the scenes are";
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    error += (i == 0 ? " " : ", ") + std::string(StemOf((*scenes)[i])) + " (" + std::to_string(i) + ")";
  }
  if (scenes->empty()) {
    error += " none: " + (asset_root / kBuildSettings).string() + " lists no scene";
  }
  return std::nullopt;
}

bool StartFirstScene(int build_index) {
  // The title and the battle need the tables and the game manager the boot scene makes; the
  // battle also a started battle.
  if (build_index == 1) {
    return torchfall::StartTitleScene();
  }
  if (build_index == torchfall::StartView::kBattleScene) {
    return torchfall::StartBattleScene();
  }
  return engine::SceneManager::LoadScene(build_index) != nullptr;
}

}  // namespace app
