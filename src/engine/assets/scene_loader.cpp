/*
 * Switches between the scenes listed in the build settings, at once or over several frames. Both
 * routes go through Resolve, which turns an index or name into a path and index, and end in
 * Activate, which creates the new scene, destroys the old roots and instantiates the templates.
 * Asynchronous requests wait in pending_ and advance one stage per Update phase, while the caller
 * watches the shared SceneLoadOperation. Replaced scenes wait in retiring_ until a Destroy phase
 * finds them empty.
 */
#include "engine/assets/scene_loader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
constexpr const char* kBuildSettings = "Scenes/BuildSettings.json";

// "Scenes/Title" gives "Title"; a path without a slash comes back whole.
std::string StemOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// Reads the settings afresh on each call. The position in the list is the build index, so one
// entry that is not a string empties the whole result: skipping it would shift the index of every
// later scene.
std::vector<std::string> SceneLoader::BuildScenes() {
  std::vector<std::string> scenes;
  std::optional<std::vector<std::uint8_t>> bytes = Resources().ReadFile(kBuildSettings);
  if (!bytes) {
    Log::Error(std::string(kBuildSettings) + ": missing");
    return scenes;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end());
    if (!j.is_object() || !j.contains("scenes") || !j.at("scenes").is_array()) {
      Log::Error(std::string(kBuildSettings) + ": /scenes: expected a list of scene paths");
      return scenes;
    }
    const nlohmann::json& list = j.at("scenes");
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) {
        Log::Error(std::string(kBuildSettings) + ": /scenes/" + std::to_string(i) +
                   ": expected a scene path");
        return {};
      }
      scenes.push_back(list[i].get<std::string>());
    }
  } catch (const nlohmann::json::exception& error) {
    Log::Error(std::string(kBuildSettings) + ": invalid JSON: " + error.what());
    return {};
  }
  return scenes;
}

std::optional<std::pair<std::string, int>> SceneLoader::Resolve(int build_index) {
  const std::vector<std::string> scenes = BuildScenes();
  if (build_index < 0 || static_cast<std::size_t>(build_index) >= scenes.size()) {
    Log::Error("no scene with build index " + std::to_string(build_index) + " in " + kBuildSettings);
    return std::nullopt;
  }
  return std::make_pair(scenes[static_cast<std::size_t>(build_index)], build_index);
}

std::optional<std::pair<std::string, int>> SceneLoader::Resolve(std::string_view name) {
  const std::vector<std::string> scenes = BuildScenes();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // The first match wins. If "Menu/Title" is listed before "Scenes/Title", the name "Title"
    // finds the former, and only the full path reaches the latter.
    if (scenes[i] == name || StemOf(scenes[i]) == name) {
      return std::make_pair(scenes[i], static_cast<int>(i));
    }
  }
  Log::Error("no scene named \"" + std::string(name) + "\" in " + kBuildSettings);
  return std::nullopt;
}

// A null data_ptr means the templates still have to be loaded, as in the immediate route. The
// pointer is untyped because the header only forward-declares AssetDatabase and so cannot name its
// nested SceneData. A failed load returns before the world is touched, leaving the current scenes
// in place.
Scene* SceneLoader::Activate(const std::string& path, int build_index,
                             const std::shared_ptr<void>& data_ptr) {
  auto data = std::static_pointer_cast<AssetDatabase::SceneData>(data_ptr);
  if (!data) {
    data = Resources().LoadSceneData(path);
  }
  if (!data) {
    Log::Error("scene \"" + path + "\" cannot be loaded");
    return nullptr;
  }
  World& world = World::Get();
  Scene* keep = world.GetKeepAcrossLoadsScene();
  std::vector<Scene*> old;
  // The old scenes are collected before CreateScene, so the new one cannot end up among those to
  // retire.
  for (Scene* scene : world.GetLoadedScenes()) {
    if (scene != keep) {
      old.push_back(scene);
    }
  }
  Scene* next = world.CreateScene(data->name, build_index);
  // Must come before the instantiation below, so that creation hooks asking for the active scene
  // get the new one.
  world.SetActiveScene(next);
  for (Scene* scene : old) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      Destroy(root);
    }
    // Destroyed roots last until the end of the frame, so the scene cannot be unloaded yet.
    retiring_.push_back(scene);
  }
  for (const TemplatePtr& root : data->roots) {
    GameObject* made = Instantiate(*root);
    // The object takes its template's exact name, whatever Instantiate called the copy.
    made->SetName(root->GetName());
  }
  scene_loaded.Invoke(next);
  return next;
}

void SceneLoader::DropEmptyOldScenes() {
  World& world = World::Get();
  std::erase_if(retiring_, [&](Scene* scene) {
    const std::vector<Scene*> loaded = world.GetLoadedScenes();
    // The stored pointer may be stale, so it is only compared with the loaded scenes here;
    // RootCount may be called on it only once it is found among them.
    if (std::find(loaded.begin(), loaded.end(), scene) == loaded.end()) {
      return true;  // someone else unloaded it
    }
    // A scene that still has roots, or is active again, stays in the list and is tried at the next
    // Destroy phase.
    if (scene->RootCount() == 0 && scene != world.GetActiveScene()) {
      world.UnloadScene(scene);
      return true;
    }
    return false;
  });
}

Scene* SceneLoader::LoadScene(int build_index) {
  auto target = Resolve(build_index);
  return target ? Activate(target->first, target->second, nullptr) : nullptr;
}

Scene* SceneLoader::LoadScene(std::string_view name) {
  auto target = Resolve(name);
  return target ? Activate(target->first, target->second, nullptr) : nullptr;
}

// An unresolved target yields an operation that is already done with a null scene, so a caller
// waiting on isDone does not hang and need not test for a null pointer.
std::shared_ptr<SceneLoadOperation> SceneLoader::StartAsync(
    std::optional<std::pair<std::string, int>> target) {
  auto operation = std::make_shared<SceneLoadOperation>();
  if (!target) {
    operation->isDone = true;
    operation->progress = 1;
    return operation;
  }
  pending_.push_back({operation, target->first, target->second, 0, nullptr});
  return operation;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int build_index) {
  return StartAsync(Resolve(build_index));
}
std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
  return StartAsync(Resolve(name));
}

// A load needs at least three Update phases: the first reads the templates (0.45), the second
// marks them ready (0.9), the third activates the scene (1).
void SceneLoader::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Destroy) {
    DropEmptyOldScenes();
    return;
  }
  // Loads advance once a frame, just before routines resume, so a routine polling the
  // progress sees each step.
  if (phase != FramePhase::Update || pending_.empty()) {
    return;
  }
  std::vector<Pending> working;
  // Activate runs hooks and scene_loaded handlers that may request another load and so grow
  // pending_. Walking a separate list keeps the references valid, and such new requests start in
  // the next Update.
  working.swap(pending_);
  for (Pending& load : working) {
    SceneLoadOperation& op = *load.operation;
    if (load.stage == 0) {
      // The whole file is read and parsed within this one frame.
      load.data = Resources().LoadSceneData(load.path);
      if (!load.data) {
        Log::Error("scene \"" + load.path + "\" cannot be loaded");
        op.progress = 1;
        op.isDone = true;
        continue;
      }
      op.progress = 0.45f;
      load.stage = 1;
    } else if (load.stage == 1) {
      // The objects' resources came with the templates; this frame only marks them ready.
      op.progress = 0.9f;
      load.stage = 2;
    } else if (op.allowSceneActivation) {
      // Handlers of scene_loaded run inside this call, so they still see progress at 0.9, isDone
      // false and the operation's scene null.
      op.scene = Activate(load.path, load.build_index, load.data);
      op.progress = 1;
      op.isDone = true;
      continue;
    }
    // Reached by loads with a stage left and by those held back by allowSceneActivation; finished
    // and failed ones have already left the list through continue.
    pending_.push_back(std::move(load));
  }
}

namespace SceneManager {
Scene* LoadScene(int build_index) { return World::Get().Service<SceneLoader>().LoadScene(build_index); }
Scene* LoadScene(std::string_view name) { return World::Get().Service<SceneLoader>().LoadScene(name); }
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int build_index) {
  return World::Get().Service<SceneLoader>().LoadSceneAsync(build_index);
}
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) {
  return World::Get().Service<SceneLoader>().LoadSceneAsync(name);
}
Scene* GetActiveScene() { return World::Get().GetActiveScene(); }
}  // namespace SceneManager

}  // namespace engine
