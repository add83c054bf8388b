#pragma once
// The one door to the built-in resources: templates, sprites, sound clips and raw bytes by
// path without extension. A missing resource gives null and no log line; the caller decides.
//
//   ResMgr::GetInstance()->Load<engine::GameObject>("UI/Canvas");        // the template itself
//   ResMgr::GetInstance()->LoadIns<engine::GameObject>("Mgr/BattleMgr"); // a copy named "BattleMgr"
//   ResMgr::GetInstance()->LoadIns<BattleMgr>("Mgr/BattleMgr");          // the copy's component
//   ResMgr::GetInstance()->LoadAll<engine::Sprite>("Sprite/Floor", 2);   // one sprite of a sheet
//   ResMgr::GetInstance()->LoadAsync<BasePanel>("PauseView", [](BasePanel* p) { ... });

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/core/base_manager.h"

namespace torchfall {

namespace res_detail {

// Resource kinds T may be: GameObject (a template), a component type of a template, or a
// resource kind of the engine (Sprite, AudioClip, TextAsset).
template <class T>
struct Traits {
  using Loaded = engine::AssetHandle<T>;
  using Instance = engine::AssetHandle<T>;
  static constexpr engine::AssetKind kind = engine::AssetKindOf<T>::kind;
};
template <>
struct Traits<engine::GameObject> {
  using Loaded = engine::TemplatePtr;
  using Instance = engine::GameObject*;
  static constexpr engine::AssetKind kind = engine::AssetKind::Template;
};
template <class T>
requires std::derived_from<T, engine::Component>
struct Traits<T> {
  using Loaded = const T*;
  using Instance = T*;
  static constexpr engine::AssetKind kind = engine::AssetKind::Template;
};

}  // namespace res_detail

class ResMgr : public BaseManager<ResMgr> {
 public:
  template <class T>
  using Loaded = typename res_detail::Traits<T>::Loaded;
  template <class T>
  using Instance = typename res_detail::Traits<T>::Instance;

  // The resource itself (a template is not copied).
  template <class T>
  Loaded<T> Load(std::string_view name) {
    if constexpr (std::derived_from<T, engine::Component>) {
      engine::TemplatePtr found = engine::Resources().Load<engine::GameObject>(name);
      return found ? found->template GetComponent<T>() : nullptr;
    } else {
      return engine::Resources().Load<T>(name);
    }
  }

  // A template becomes a copy in the scene named exactly like the template; anything else is
  // returned as loaded.
  template <class T>
  Instance<T> LoadIns(std::string_view name) {
    if constexpr (std::same_as<T, engine::GameObject> || std::derived_from<T, engine::Component>) {
      engine::TemplatePtr found = engine::Resources().Load<engine::GameObject>(name);
      if (!found) {
        return nullptr;
      }
      engine::GameObject* copy = engine::Instantiate(*found);
      copy->SetName(found->GetName());
      if constexpr (std::same_as<T, engine::GameObject>) {
        return copy;
      } else {
        return copy->GetComponent<T>();
      }
    } else {
      return engine::Resources().Load<T>(name);
    }
  }

  // Every resource of kind T at `Path`, in order (a sheet's sprites, a folder's resources).
  template <class T>
  std::vector<Loaded<T>> LoadAll(std::string_view Path) {
    std::vector<Loaded<T>> out;
    if constexpr (std::derived_from<T, engine::Component>) {
      for (const engine::TemplatePtr& found : engine::Resources().LoadAll<engine::GameObject>(Path)) {
        if (const T* part = found->template GetComponent<T>()) {
          out.push_back(part);
        }
      }
    } else {
      for (auto& found : engine::Resources().LoadAll<T>(Path)) {
        out.push_back(std::move(found));
      }
    }
    return out;
  }
  // One of that list: the first for -1, the one at RetID below the list's length, else null
  // (also for other negative values and for -1 on an empty list).
  template <class T>
  Loaded<T> LoadAll(std::string_view Path, int RetID) {
    std::vector<Loaded<T>> all = LoadAll<T>(Path);
    if (RetID == -1) {
      return all.empty() ? nullptr : all.front();
    }
    if (RetID < 0 || static_cast<std::size_t>(RetID) >= all.size()) {
      return nullptr;
    }
    return all[static_cast<std::size_t>(RetID)];
  }
  // The same as LoadAll(Path): it makes no copies.
  template <class T>
  std::vector<Loaded<T>> LoadAllIns(std::string_view Path) {
    return LoadAll<T>(Path);
  }

  // Loads in a later frame on the update hub, then calls `callback` once: with a new copy of a
  // template (it keeps the engine's "(Clone)" suffix), else with the resource; null when the
  // resource is missing or not a T.
  template <class T>
  void LoadAsync(std::string name, std::function<void(Instance<T>)> callback) {
    StartOnHub(LoadAsyncRoutine<T>(std::move(name), std::move(callback)));
  }

 private:
  friend class BaseManager<ResMgr>;
  ResMgr() = default;

  static void StartOnHub(engine::Routine routine);

  template <class T>
  static engine::Routine LoadAsyncRoutine(std::string name, std::function<void(Instance<T>)> callback) {
    std::shared_ptr<engine::AssetRequest> request =
        engine::Resources().LoadAsync(name, res_detail::Traits<T>::kind);
    // A plain frame loop: GCC 12 destroys a co_await temporary holding a lambda twice.
    while (!request->isDone) {
      co_await engine::NextFrame{};
    }
    Instance<T> result = nullptr;
    if constexpr (std::same_as<T, engine::GameObject> || std::derived_from<T, engine::Component>) {
      if (auto* found = std::get_if<engine::TemplatePtr>(&request->asset); found != nullptr && *found) {
        engine::GameObject* copy = engine::Instantiate(**found);
        if constexpr (std::same_as<T, engine::GameObject>) {
          result = copy;
        } else {
          result = copy->GetComponent<T>();
        }
      }
    } else {
      if (auto* found = std::get_if<engine::AssetHandle<T>>(&request->asset)) {
        result = *found;
      }
    }
    if (callback) {
      callback(result);
    }
  }
};

}  // namespace torchfall
