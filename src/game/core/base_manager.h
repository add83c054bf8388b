#pragma once
// A plain singleton made on first use: the constructor of T runs on the first GetInstance,
// wherever that is, so managers put their set-up in their constructors.

#include <memory>

template <class T>
class BaseManager {
 public:
  static T* GetInstance() {
    if (!Slot()) {
      Slot().reset(new T());
    }
    return Slot().get();
  }

  // Tests only: forgets the instance so the next GetInstance builds a new one. The game
  // itself never replaces a manager.
  static void ResetInstanceForTests() { Slot().reset(); }

 protected:
  BaseManager() = default;
  ~BaseManager() = default;

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};
