#pragma once
// What is truly process-wide (the font, the image decoder, the audio device, the preference
// folder, the component registry) is installed through one kind of scope: it installs its value
// when made and puts the previous one back when it ends. The program holds its installations for
// the whole run, a test fixture for one test, so nothing outlives the code that installed it.
//
//   engine::Installation<engine::ImageDecoder> decoder(engine::sdl::MakeImageDecoder());
//   engine::Installation<engine::ImageDecoder>::Current();  // the decoder, until `decoder` ends
//
// Scopes of one type end in the reverse order of their making (as C++ scopes do).

#include <memory>
#include <utility>

namespace engine {

template <class T>
class Installation {
 public:
  explicit Installation(std::shared_ptr<T> value) : previous_(std::exchange(Slot(), std::move(value))) {}
  ~Installation() { Slot() = std::move(previous_); }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // The installed T, or null when none is.
  [[nodiscard]] static T* Current() { return Slot().get(); }
  [[nodiscard]] static std::shared_ptr<T> CurrentShared() { return Slot(); }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> installed;
    return installed;
  }
  std::shared_ptr<T> previous_;
};

}  // namespace engine
