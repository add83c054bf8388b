#pragma once
// A plain singleton made on first use: the constructor of T runs on the first GetInstance,
// wherever that is, so managers put their set-up in their constructors. The instance belongs
// to the current world's run: a new world (a new game) makes a new one, and it dies with its
// world.

#include <memory>

#include "engine/core/run_state.h"

namespace torchfall {

template <class T>
class BaseManager {
 public:
  static T* GetInstance() {
    Slot& slot = engine::RunState::Local<Slot>();
    if (!slot.instance) {
      slot.instance.reset(new T());
    }
    return slot.instance.get();
  }

 protected:
  BaseManager() = default;
  ~BaseManager() = default;

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};

}  // namespace torchfall
