#pragma once
// The state of one run of the game, keyed by type: the managers and singletons, the pools, the
// folders and the random generator. Each World owns one and makes it current while it lives,
// so a new world is a new game and nothing of the last one (least of all a reference into its
// objects) is left behind. Code that runs with no world at all (the table tool, a reader under
// test) gets the process's own run state.
//
//   struct Pools { std::vector<int> spare; };
//   engine::RunState::Local<Pools>().spare.push_back(3);  // this run's Pools, made on first use

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RunState {
 public:
  RunState() = default;
  // Drops the slots newest first, so a slot may still reach the ones made before it.
  ~RunState();
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;

  // This state's T, value-initialised on first use. The reference stays valid as long as this
  // state lives, however many slots are made after it.
  template <class T>
  T& Get() {
    const std::size_t key = KeyOf<T>();
    if (key >= by_key_.size()) {
      by_key_.resize(key + 1, nullptr);
    }
    if (by_key_[key] == nullptr) {
      auto made = std::make_unique<Holder<T>>();
      by_key_[key] = &made->value;
      made_.emplace_back(key, std::move(made));
    }
    return *static_cast<T*>(by_key_[key]);
  }
  template <class T>
  [[nodiscard]] T* Find() const {
    const std::size_t key = KeyOf<T>();
    return key < by_key_.size() ? static_cast<T*>(by_key_[key]) : nullptr;
  }
  // Drops every slot, newest first.
  void Clear();

  // The current run: the current world's, else the process's own.
  static RunState& Current();
  // The current run's T.
  template <class T>
  static T& Local() {
    return Current().Get<T>();
  }
  // Makes `state` current (null: the process's own) and returns the one it replaces; the World
  // calls it as it begins and ends.
  static RunState* MakeCurrent(RunState* state);

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    T value{};
  };
  // One small number per type for the whole process, handed out on first use of the type.
  static std::size_t NextKey();
  template <class T>
  static std::size_t KeyOf() {
    static const std::size_t key = NextKey();
    return key;
  }

  std::vector<void*> by_key_;
  std::vector<std::pair<std::size_t, std::unique_ptr<HolderBase>>> made_;  // in order of making
};

}  // namespace engine
