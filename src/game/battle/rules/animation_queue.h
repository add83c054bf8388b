#pragma once
// The order of the animation queue without the tweens: animations play strictly one after
// another in the order they were queued, each starting when the previous one completes. The
// queue hands back the animation to start; the owner plays it and reports its completion.

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace torchfall {

// The queue's settings, shared by the whole battle.
struct TweenQueueData {
  // Scales every node move.
  float ActionSpeed = 1.0f;
  // Seconds a finger rests on a node before a long press; given to nodes with a long-press script.
  float LongClickTime = 0.5f;
};

// How long one node move (a whole fall, whatever its depth) lasts.
inline float NodeMoveSeconds(const TweenQueueData& queueData) { return queueData.ActionSpeed * 0.8f; }

template <class T>
class AnimationQueue {
 public:
  // Queues an animation; returns it (or the oldest waiting one) when nothing is playing, to start now.
  std::optional<T> AddAnimation(T animation) {
    animationQueue.push_back(std::move(animation));
    if (isAnimating) {
      return std::nullopt;
    }
    return PlayNextAnimation();
  }

  // The playing animation completed: returns the next one to start, or none when the queue is idle.
  std::optional<T> OnAnimationComplete() {
    isAnimating = false;
    return PlayNextAnimation();
  }

  [[nodiscard]] bool IsAnimating() const { return isAnimating; }
  [[nodiscard]] std::size_t Waiting() const { return animationQueue.size(); }

 private:
  std::optional<T> PlayNextAnimation() {
    if (animationQueue.empty()) {
      isAnimating = false;
      return std::nullopt;
    }
    isAnimating = true;
    T next = std::move(animationQueue.front());
    animationQueue.pop_front();
    return next;
  }

  std::deque<T> animationQueue;
  bool isAnimating = false;
};

}  // namespace torchfall
