#pragma once
// Callbacks with identity. A Handler made from an object and one of its member functions
// equals any other Handler made from the same object and the same member function, so it
// can be removed again by making it anew; a Handler made from a lambda equals only its copies.
// A Delegate appends handlers, removes the most recent equal registration, and invokes a
// snapshot in registration order, so a handler may add or remove handlers while it runs.

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct HandlerIdentity {
  const void* object = nullptr;
  std::type_index type = typeid(void);
  std::array<std::byte, 2 * sizeof(void*)> method{};
  std::shared_ptr<const int> token;  // lambdas: shared by copies, unique per creation

  friend bool operator==(const HandlerIdentity& a, const HandlerIdentity& b) {
    if (a.token || b.token) {
      return a.token == b.token;
    }
    return a.object == b.object && a.type == b.type && a.method == b.method;
  }
};

template <class Method>
std::array<std::byte, 2 * sizeof(void*)> MethodBytes(Method method) {
  static_assert(sizeof(Method) <= 2 * sizeof(void*), "member function pointer too large");
  std::array<std::byte, 2 * sizeof(void*)> bytes{};
  std::memcpy(bytes.data(), &method, sizeof(Method));
  return bytes;
}

}  // namespace detail

template <class... Args>
class Handler {
 public:
  Handler() = default;

  // From a callable; equal only to copies of this handler.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Handler>>>
  Handler(F&& callable)  // NOLINT(google-explicit-constructor): lambdas convert like delegates
      : function_(std::forward<F>(callable)) {
    identity_.token = std::make_shared<const int>(0);
  }

  // From a member function of an object that outlives the registration.
  template <class T, class R>
  Handler(T* object, R (T::*method)(Args...))
      : function_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {
    identity_.object = object;
    identity_.type = typeid(T);
    identity_.method = detail::MethodBytes(method);
  }

  // From a const member function of an object that outlives the registration.
  template <class T, class R>
  Handler(const T* object, R (T::*method)(Args...) const)
      : function_([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); }) {
    identity_.object = object;
    identity_.type = typeid(T);
    identity_.method = detail::MethodBytes(method);
  }

  // From a member function of a shared object; the handler keeps the object alive.
  template <class T, class R>
  Handler(std::shared_ptr<T> object, R (T::*method)(Args...))
      : function_(
            [held = object, method](Args... args) { (held.get()->*method)(std::forward<Args>(args)...); }) {
    identity_.object = object.get();
    identity_.type = typeid(T);
    identity_.method = detail::MethodBytes(method);
  }

  void operator()(Args... args) const {
    if (function_) {
      function_(std::forward<Args>(args)...);
    }
  }

  explicit operator bool() const { return static_cast<bool>(function_); }
  friend bool operator==(const Handler& a, const Handler& b) { return a.identity_ == b.identity_; }

  // This handler's identity with `callable` run in its place (a wrapper that notes each call
  // and then calls this one): it equals this handler, so making the plain one anew removes it.
  template <class F>
  [[nodiscard]] Handler Around(F&& callable) const {
    Handler wrapped = *this;
    wrapped.function_ = std::forward<F>(callable);
    return wrapped;
  }

 private:
  std::function<void(Args...)> function_;
  detail::HandlerIdentity identity_;
};

template <class... Args>
class Delegate {
 public:
  using HandlerType = Handler<Args...>;

  void Add(HandlerType handler) {
    if (handler) {
      handlers_.push_back(std::move(handler));
    }
  }

  // Removes the most recent registration equal to `handler`; false when there was none.
  bool Remove(const HandlerType& handler) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  Delegate& operator+=(HandlerType handler) {
    Add(std::move(handler));
    return *this;
  }
  Delegate& operator-=(const HandlerType& handler) {
    Remove(handler);
    return *this;
  }

  void Invoke(Args... args) const {
    if (handlers_.empty()) {
      return;
    }
    const std::vector<HandlerType> snapshot = handlers_;
    for (const HandlerType& handler : snapshot) {
      handler(args...);
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

  [[nodiscard]] bool Contains(const HandlerType& handler) const {
    for (const HandlerType& h : handlers_) {
      if (h == handler) {
        return true;
      }
    }
    return false;
  }
  [[nodiscard]] bool Empty() const { return handlers_.empty(); }
  [[nodiscard]] std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<HandlerType> handlers_;
};

}  // namespace engine
