#pragma once
// Scenes by build index (assets/Scenes/BuildSettings.json: {"scenes": ["Scenes/Boot", ...]})
// or by name (a listed scene's file name, "Title", or its path "Scenes/Title").
//
//   engine::SceneManager::LoadScene(1);                       // at once
//   auto op = engine::SceneManager::LoadSceneAsync(2);        // over the next frames
//   op->allowSceneActivation = false;                         // progress stops at 0.9
//   ... later: op->allowSceneActivation = true;               // activates in a later frame
//
// Loading a scene makes it active (World::active_scene_changed is raised with the old and the
// new scene), destroys every root object of the old scenes that is not kept across loads (at
// the end of the frame, so a hook of one of them may start the load safely), then builds the
// new scene's objects, whose creation hooks run at once; scene_loaded is raised after that.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/world.h"

namespace engine {

class AssetDatabase;

struct SceneLoadOperation {
  float progress = 0;                // 0 to 0.9 while loading; 1 once the scene is active
  bool allowSceneActivation = true;  // false holds the loaded scene back at 0.9
  bool isDone = false;               // the scene is active (or the load failed: scene null)
  Scene* scene = nullptr;
};

class SceneLoader final : public WorldService {
 public:
  // The scene paths listed in the build settings, by build index.
  std::vector<std::string> BuildScenes();

  // Null (with an error line) when the scene is not listed or its file is broken.
  Scene* LoadScene(int build_index);
  Scene* LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int build_index);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  // Raised after a scene's objects are built.
  Delegate<Scene*> scene_loaded;

  void OnPhase(FramePhase phase) override;

 private:
  struct Pending {
    std::shared_ptr<SceneLoadOperation> operation;
    std::string path;
    int build_index;
    int stage = 0;
    std::shared_ptr<void> data;
  };
  std::optional<std::pair<std::string, int>> Resolve(int build_index);
  std::optional<std::pair<std::string, int>> Resolve(std::string_view name);
  Scene* Activate(const std::string& path, int build_index, const std::shared_ptr<void>& data);
  std::shared_ptr<SceneLoadOperation> StartAsync(std::optional<std::pair<std::string, int>> target);
  void DropEmptyOldScenes();

  std::vector<Pending> pending_;
  std::vector<Scene*> retiring_;
};

namespace SceneManager {
Scene* LoadScene(int build_index);
Scene* LoadScene(std::string_view name);
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int build_index);
std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
Scene* GetActiveScene();
}  // namespace SceneManager

}  // namespace engine
