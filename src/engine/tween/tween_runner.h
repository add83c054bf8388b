#pragma once
// The world's tween runner: it owns every tween that is not part of a sequence and advances
// them in the tween phase of each frame by the world clock's delta time. Tests step it with
// Update(dt). Tweens made or killed inside tween callbacks are safe: new ones first move on
// the next update, killed ones stop at once.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenRunner final : public WorldService {
 public:
  TweenRunner() = default;
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The current world's runner (made on first use).
  static TweenRunner& Current();

  // Takes a new tween into the runner; the tween functions of tweens.h do this.
  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
    Keep(tween);
    return tween;
  }

  // Advances every playing tween by `dt` seconds.
  void Update(float dt);

  // Kills the tweens bound to `target` (or, for a scene object, to any of its components,
  // such as its transform); with `complete` they first jump to their end. Returns how many.
  std::size_t KillAll(const Object* target, bool complete = false);
  // Kills every tween.
  std::size_t KillAll(bool complete = false);

  // Tweens that are alive and not part of a sequence (playing, paused or kept after the end).
  [[nodiscard]] std::size_t ActiveCount() const;

  void OnPhase(FramePhase phase) override;
  // Tweens die silently with the world: no callback reaches a world that is ending.
  void OnWorldEnding() override;

 private:
  void Keep(TweenPtr tween);

  std::vector<TweenPtr> tweens_;
  bool updating_ = false;
  bool ending_ = false;
};

}  // namespace engine
