#pragma once
// Packed resource archives (zip files) under the read-only data folder's platform folder. The
// main archive "Android" holds manifest.json, the index of every archive's dependencies
// ({"archives": {"ui": {"dependencies": ["common"]}}}). The game ships this loader but loads
// nothing through it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/time/routine.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

// The dependency index read from the main archive.
class ABManifest {
 public:
  // Reads manifest.json of `main`; an absent or broken index logs an error and lists nothing.
  static ABManifest Read(engine::AssetDatabase& main);
  // Every archive `abName` needs, dependencies of dependencies first, each once.
  [[nodiscard]] std::vector<std::string> GetAllDependencies(const std::string& abName) const;

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> direct_;
};

class ABMgr : public SingletonAutoMono<ABMgr> {
  ENGINE_COMPONENT(ABMgr)

 public:
  ABMgr() = default;

  // The read-only data folder's platform folder, with a trailing "/".
  [[nodiscard]] std::string GetPathUrl() const;
  [[nodiscard]] std::string GetMainABName() const { return "Android"; }

  // Makes sure archive `abName` and its dependencies are loaded; none is loaded twice.
  void LoadAB(const std::string& abName);

  engine::AnyAsset LoadRes(const std::string& abName, const std::string& resName);
  engine::AnyAsset LoadRes(const std::string& abName, const std::string& resName, engine::AssetKind type);
  template <class T>
  engine::AssetHandle<T> LoadRes(const std::string& abName, const std::string& resName) {
    LoadAB(abName);
    std::shared_ptr<engine::AssetDatabase> ab = Find(abName);
    return ab ? ab->Load<T>(resName) : nullptr;
  }

  void LoadResAsync(const std::string& abName, const std::string& resName,
                    std::function<void(engine::AnyAsset)> callBack);
  void LoadResAsync(const std::string& abName, const std::string& resName, engine::AssetKind type,
                    std::function<void(engine::AnyAsset)> callBack);
  template <class T>
  void LoadResAsync(const std::string& abName, const std::string& resName,
                    std::function<void(engine::AssetHandle<T>)> callBack) {
    LoadResAsync(abName, resName, engine::AssetKindOf<T>::kind, [callBack](engine::AnyAsset asset) {
      auto* typed = std::get_if<engine::AssetHandle<T>>(&asset);
      if (callBack) {
        callBack(typed ? *typed : nullptr);
      }
    });
  }

  // Forgets the archive; resources already taken from it stay valid.
  void UnLoad(const std::string& abName);
  void ClearAB();

  std::shared_ptr<engine::AssetDatabase> mainAB;
  ABManifest manifest;
  std::map<std::string, std::shared_ptr<engine::AssetDatabase>, std::less<>> abDic;

  // Every archive file opened, in order (to see that nothing is opened twice).
  [[nodiscard]] const std::vector<std::string>& OpenedArchives() const { return opened_; }

 private:
  std::shared_ptr<engine::AssetDatabase> Open(const std::string& abName);
  [[nodiscard]] std::shared_ptr<engine::AssetDatabase> Find(const std::string& abName) const;
  engine::Routine LoadResRoutine(std::string abName, std::string resName,
                                 std::optional<engine::AssetKind> type,
                                 std::function<void(engine::AnyAsset)> callBack);

  std::vector<std::string> opened_;
};

// A component whose creation hook does nothing.
class Abload : public engine::Component {
  ENGINE_COMPONENT(Abload)

 public:
  Abload() = default;

 protected:
  void Awake() override {}
};

}  // namespace torchfall
