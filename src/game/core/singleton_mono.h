#pragma once
// The two component singletons. SingletonMono<T>: a component the scene already contains; it
// registers itself in its creation hook (the last one created wins) and GetInstance never makes
// one. SingletonAutoMono<T>: GetInstance builds its own object, named after T and kept across
// scene loads, whenever there is none (or it was destroyed). Both remember their instance in
// the current world's run, so a new world starts with none.

#include "engine/core/run_state.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace torchfall {

template <class T>
class SingletonMono : public engine::Component {
 public:
  // Null before a T has been created, and once the registered one is destroyed.
  static T* GetInstance() { return Instance().Get(); }

 protected:
  SingletonMono() = default;

  // A derived hook must call this one.
  void Awake() override { Instance() = static_cast<T*>(this); }

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Instance() { return engine::RunState::Local<Slot>().instance; }
};

template <class T>
class SingletonAutoMono : public engine::Component {
 public:
  static T* GetInstance() {
    engine::Ref<T>& instance = Instance();
    if (!instance) {
      engine::GameObject* holder = engine::GameObject::Create(std::string(T::kTypeName));
      engine::DontDestroyOnLoad(holder);
      instance = holder->AddComponent<T>();
    }
    return instance.Get();
  }

 protected:
  SingletonAutoMono() = default;

 private:
  struct Slot {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Instance() { return engine::RunState::Local<Slot>().instance; }
};

}  // namespace torchfall
