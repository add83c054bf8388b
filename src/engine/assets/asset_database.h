#pragma once
// The resource database: a path without extension finds its file, and every resource is
// loaded once and shared.
//
//   engine::AssetDatabase& assets = engine::Resources();          // the built-in asset root
//   engine::TemplatePtr node = assets.Load<engine::GameObject>("Mgr/BattleMgr");  // X.json
//   engine::SpritePtr icon = assets.Load<engine::Sprite>("Sprite/攻击");           // X.svg / X.png
//   std::vector<engine::SpritePtr> floor = assets.LoadAll<engine::Sprite>("Sprite/Floor");
//   engine::ClipPtr click = assets.Load<engine::AudioClip>("Audio/按钮点击音");     // X.wav / X.ogg
//   engine::TextAssetPtr table = assets.Load<engine::TextAsset>("Binary/EnemyData"); // X.bytes
//
// A missing resource gives null (or an empty list) and logs nothing. An absolute path or one
// that climbs out of the root is refused with an error line, and so is a file that is there
// but broken (the line names the file and, for JSON, the place).
//
// Sprites: "X.svg"/"X.png" with an optional sidecar "X.sprite.json" (size for the SVG, pivot,
// pixels per unit) or a slice list "X.sheet.json"; or a folder "X/" of numbered images, whose
// sprites LoadAll returns in number order. assets/README.md has the formats.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/assets/asset_source.h"
#include "engine/assets/asset_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/world.h"

namespace engine {

class ComponentRegistry;

enum class AssetKind { Template, Sprite, Clip, Bytes };

// Whatever a path held, for callers that do not name a kind (archives' untyped loads).
using AnyAsset = std::variant<std::monostate, TemplatePtr, SpritePtr, ClipPtr, TextAssetPtr>;

template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<GameObject> {
  static constexpr AssetKind kind = AssetKind::Template;
  using Handle = TemplatePtr;
};
template <>
struct AssetKindOf<Sprite> {
  static constexpr AssetKind kind = AssetKind::Sprite;
  using Handle = SpritePtr;
};
template <>
struct AssetKindOf<AudioClip> {
  static constexpr AssetKind kind = AssetKind::Clip;
  using Handle = ClipPtr;
};
template <>
struct AssetKindOf<TextAsset> {
  static constexpr AssetKind kind = AssetKind::Bytes;
  using Handle = TextAssetPtr;
};
template <class T>
using AssetHandle = typename AssetKindOf<T>::Handle;

// An asynchronous load: done in a later frame (the loads run in the frame loop, on the main
// thread), then `asset` holds the result (monostate when there was none).
struct AssetRequest {
  bool isDone = false;
  float progress = 0;
  AnyAsset asset;
};

class AssetDatabase : public std::enable_shared_from_this<AssetDatabase> {
 public:
  // `registry` null: the installed one (ComponentRegistry::Current) at each load.
  explicit AssetDatabase(std::unique_ptr<AssetSource> source,
                         std::shared_ptr<const ComponentRegistry> registry = nullptr);
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  template <class T>
  AssetHandle<T> Load(std::string_view path) {
    const auto* handle = std::get_if<AssetHandle<T>>(&LoadKindStorage(path, AssetKindOf<T>::kind));
    return handle ? *handle : nullptr;
  }
  // Every resource of kind T at `path`: a sheet's sprites, or the resources in a folder, in
  // order (numbered names by number, then the rest by name). Empty when there are none.
  template <class T>
  std::vector<AssetHandle<T>> LoadAll(std::string_view path) {
    std::vector<AssetHandle<T>> out;
    for (AnyAsset& asset : LoadAllKind(path, AssetKindOf<T>::kind)) {
      if (auto* handle = std::get_if<AssetHandle<T>>(&asset)) {
        out.push_back(*handle);
      }
    }
    return out;
  }
  // Any kind, tried in the order template, sprite, clip, bytes.
  AnyAsset LoadAny(std::string_view path);
  AnyAsset LoadKind(std::string_view path, AssetKind kind) { return LoadKindStorage(path, kind); }
  std::vector<AnyAsset> LoadAllKind(std::string_view path, AssetKind kind);

  // Starts a load that completes in a later frame of the current world. `kind` empty: any kind.
  std::shared_ptr<AssetRequest> LoadAsync(std::string path, std::optional<AssetKind> kind = std::nullopt);

  // Reads a template from JSON text (the loader behind Load<GameObject>, for tests and tools).
  // Errors are logged as one line "<file>: <json path>: <message>" and give null.
  TemplatePtr ParseTemplate(std::string_view json_text, const std::string& file, std::string fallback_name);
  // The JSON of a scene file: its root objects, each its own template (references stay inside
  // one root object). Null on error, logged like templates.
  struct SceneData {
    std::string name;
    std::vector<TemplatePtr> roots;
  };
  std::shared_ptr<SceneData> LoadSceneData(std::string_view path);

  // The raw file bytes at a relative path with its extension; null when missing or refused.
  std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view file_path);
  [[nodiscard]] const AssetSource& Source() const { return *source_; }

  // Forgets every cached resource (holders keep theirs).
  void UnloadAll();

  // False (with an error line) for an absolute path or one that climbs out of the root.
  static bool CheckPath(std::string_view path);

 private:
  AnyAsset& LoadKindStorage(std::string_view path, AssetKind kind);
  AnyAsset LoadUncached(const std::string& path, AssetKind kind);
  std::vector<SpritePtr> LoadSpritesAt(const std::string& path);
  std::vector<SpritePtr> LoadImageSprites(const std::string& path, const std::string& image_file);
  const ComponentRegistry& Registry() const;

  std::unique_ptr<AssetSource> source_;
  std::shared_ptr<const ComponentRegistry> registry_;
  std::map<std::pair<int, std::string>, AnyAsset> cache_;
  std::map<std::string, std::vector<SpritePtr>> sprite_cache_;
  std::vector<std::string> templates_loading_;  // a template naming itself, directly or not
  AnyAsset empty_;
};

// The world's built-in resources (the asset root, Paths::AssetRoot()); made on first use and
// gone with the world. Also completes the asynchronous loads of every database.
class AssetService final : public WorldService {
 public:
  AssetService();
  AssetDatabase& Database();
  // Queues `step` for the next frame's event phase.
  void Defer(std::function<void()> step);
  void OnPhase(FramePhase phase) override;

 private:
  std::shared_ptr<AssetDatabase> database_;
  std::vector<std::function<void()>> pending_;
};

// Shorthand for World::Get().Service<AssetService>().Database().
AssetDatabase& Resources();

}  // namespace engine
