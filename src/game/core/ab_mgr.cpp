/*
 * Serves assets out of zip archives, opening each archive on demand and keeping it in abDic for
 * later requests. The main archive supplies a dependency index, and LoadAB uses it to open what an
 * archive depends on before the archive itself. The direct and the coroutine loads both go through
 * LoadAB and then look the archive up with Find, so a failed open shows up as an empty asset.
 */
#include "game/core/ab_mgr.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/paths.h"
#include "engine/core/log.h"

namespace torchfall {

namespace {
constexpr const char* kManifestFile = "manifest.json";

// Walks depth first and appends a dependency after its own dependencies, so the list can be opened
// from front to back. If A needs B and C, and B needs C, the result for A is C, B.
void CollectDependencies(const std::map<std::string, std::vector<std::string>, std::less<>>& direct,
                         const std::string& name, std::set<std::string>& visiting,
                         std::set<std::string>& added, std::vector<std::string>& out) {
  auto it = direct.find(name);
  // Names stay in visiting after their walk, so a dependency shared by several archives is also
  // expanded just once.
  if (it == direct.end() || !visiting.insert(name).second) {
    return;  // unknown, or a cycle the index should not have
  }
  for (const std::string& dependency : it->second) {
    CollectDependencies(direct, dependency, visiting, added, out);
    // Done by the caller, not inside the recursion, so a dependency with no index entry of its own
    // is still listed.
    if (added.insert(dependency).second) {
      out.push_back(dependency);
    }
  }
}
}  // namespace

// Failures are logged and give an empty index; LoadAB then opens archives without their
// dependencies.
ABManifest ABManifest::Read(engine::AssetDatabase& main) {
  ABManifest manifest;
  const std::string file = main.Source().Describe() + ": " + kManifestFile;
  std::optional<std::vector<std::uint8_t>> bytes = main.ReadFile(kManifestFile);
  if (!bytes) {
    engine::Log::Error(file + ": missing");
    return manifest;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end());
    const nlohmann::json& archives = j.at("archives");
    for (const auto& [name, entry] : archives.items()) {
      std::vector<std::string> dependencies;
      // An archive without this key is still recorded, with an empty list.
      if (entry.contains("dependencies")) {
        dependencies = entry.at("dependencies").get<std::vector<std::string>>();
      }
      manifest.direct_[name] = std::move(dependencies);
    }
  } catch (const nlohmann::json::exception& error) {
    engine::Log::Error(file + ": not a dependency index: " + error.what());
    // Drops the entries read so far, so a half-read index is not used.
    return {};
  }
  return manifest;
}

std::vector<std::string> ABManifest::GetAllDependencies(const std::string& abName) const {
  std::vector<std::string> out;
  std::set<std::string> visiting;
  // Starting with abName keeps it out of its own list when a cycle leads back: A needs B and B
  // needs A gives just B.
  std::set<std::string> added{abName};
  CollectDependencies(direct_, abName, visiting, added, out);
  return out;
}

std::string ABMgr::GetPathUrl() const { return (engine::Paths::DataRoot() / GetMainABName()).string() + "/"; }

std::shared_ptr<engine::AssetDatabase> ABMgr::Open(const std::string& abName) {
  // Recorded before the attempt, so names whose archive fails to open are listed too.
  opened_.push_back(abName);
  std::unique_ptr<engine::AssetSource> source = engine::OpenZipSource(GetPathUrl() + abName);
  return source ? std::make_shared<engine::AssetDatabase>(std::move(source)) : nullptr;
}

std::shared_ptr<engine::AssetDatabase> ABMgr::Find(const std::string& abName) const {
  auto it = abDic.find(abName);
  return it == abDic.end() ? nullptr : it->second;
}

void ABMgr::LoadAB(const std::string& abName) {
  // If the main archive does not open, mainAB stays null and the next LoadAB tries again. Once it
  // is open, the index is not read again until ClearAB, even if reading it failed.
  if (!mainAB) {
    mainAB = Open(GetMainABName());
    if (mainAB) {
      manifest = ABManifest::Read(*mainAB);
    }
  }
  for (const std::string& dependency : manifest.GetAllDependencies(abName)) {
    if (!abDic.contains(dependency)) {
      // A dependency that fails to open is not stored and does not stop the rest; the next LoadAB
      // tries it again.
      if (auto opened = Open(dependency)) {
        abDic.emplace(dependency, std::move(opened));
      }
    }
  }
  if (!abDic.contains(abName)) {
    if (auto opened = Open(abName)) {
      abDic.emplace(abName, std::move(opened));
    }
  }
}

engine::AnyAsset ABMgr::LoadRes(const std::string& abName, const std::string& resName) {
  LoadAB(abName);
  std::shared_ptr<engine::AssetDatabase> ab = Find(abName);
  return ab ? ab->LoadAny(resName) : engine::AnyAsset{};
}

engine::AnyAsset ABMgr::LoadRes(const std::string& abName, const std::string& resName,
                                engine::AssetKind type) {
  LoadAB(abName);
  std::shared_ptr<engine::AssetDatabase> ab = Find(abName);
  return ab ? ab->LoadKind(resName, type) : engine::AnyAsset{};
}

// The names are taken by value because the coroutine can outlive the call that started it, and
// references could dangle after the first suspension.
engine::Routine ABMgr::LoadResRoutine(std::string abName, std::string resName,
                                      std::optional<engine::AssetKind> type,
                                      std::function<void(engine::AnyAsset)> callBack) {
  LoadAB(abName);
  // This shared pointer lives across the frames of the wait, so UnLoad or ClearAB in the meantime
  // does not destroy the database.
  std::shared_ptr<engine::AssetDatabase> ab = Find(abName);
  engine::AnyAsset result;
  if (ab) {
    std::shared_ptr<engine::AssetRequest> request = ab->LoadAsync(resName, type);
    // A plain frame loop: GCC 12 destroys a co_await temporary holding a lambda twice.
    while (!request->isDone) {
      co_await engine::NextFrame{};
    }
    result = request->asset;
  }
  // Runs even when the archive did not open, with an empty asset, so a waiting caller still hears
  // back.
  if (callBack) {
    callBack(result);
  }
}

void ABMgr::LoadResAsync(const std::string& abName, const std::string& resName,
                         std::function<void(engine::AnyAsset)> callBack) {
  engine::StartCoroutine(this, LoadResRoutine(abName, resName, std::nullopt, std::move(callBack)));
}

void ABMgr::LoadResAsync(const std::string& abName, const std::string& resName, engine::AssetKind type,
                         std::function<void(engine::AnyAsset)> callBack) {
  engine::StartCoroutine(this, LoadResRoutine(abName, resName, type, std::move(callBack)));
}

// Dependencies opened along with the archive stay in abDic, since others may use them. An unknown
// name changes nothing.
void ABMgr::UnLoad(const std::string& abName) { abDic.erase(abName); }

void ABMgr::ClearAB() {
  abDic.clear();
  // Resetting mainAB makes the next LoadAB reopen the main archive and read its index again.
  mainAB.reset();
  manifest = ABManifest{};
}

}  // namespace torchfall
