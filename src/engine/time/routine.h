#pragma once
// Resumable routines as C++20 coroutines, bound to the component that started them:
//
//   engine::Routine Fade(Panel* panel) {
//     co_await engine::WaitForSeconds{0.5f};
//     co_await engine::NextFrame{};
//     co_await OtherRoutine();          // runs to its end first
//   }
//   engine::StartCoroutine(this, Fade(panel));
//
// A routine runs at once up to its first wait, then resumes in the frame loop's routine phase.
// It ends silently when its owner is destroyed.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

class Component;

namespace detail {
struct RoutineEntry;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineEntry* entry = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // `co_await child` inside another routine: the child runs to its end, then the parent goes on.
  struct ChildAwaiter {
    Handle child;
    [[nodiscard]] bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// Resumes at the first frame whose engine time is at least `seconds` later.
struct WaitForSeconds {
  float seconds = 0;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Identifies a running routine; harmless once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
  [[nodiscard]] bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  void Stop();

 private:
  std::weak_ptr<detail::RoutineEntry> entry_;
};

// Goes on in the first frame in which `condition` holds (at once when it already does):
// `co_await engine::WaitUntil([&] { return done; });`. A routine of its own rather than an
// awaiter object, because GCC 12 may destroy an awaiter temporary that owns a std::function
// twice; a routine's parameters live safely in its own frame.
Routine WaitUntil(std::function<bool()> condition);

// Starts `routine` on `owner` (null: bound to nothing) and runs it up to its first wait.
RoutineHandle StartCoroutine(Component* owner, Routine routine);
void StopCoroutine(RoutineHandle& handle);
void StopAllCoroutines(const Component* owner);

}  // namespace engine
