#pragma once
// The battle's animation queue: node falls and script effects queued here play strictly one
// after another, each starting when the one before it ends. The board's data never waits for
// them; only what the player sees does. The player's animation speed scales the moves
// (TweenQueueData.ActionSpeed); at the instant speed every animation ends as it is queued.

#include <cstddef>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "game/battle/rules/animation_queue.h"

namespace torchfall {

class TweenQueueMgr : public engine::Component {
  ENGINE_COMPONENT(TweenQueueMgr)

 public:
  TweenQueueMgr() = default;

  // The queue settings the whole battle shares (the run's own, so a new game starts from the
  // defaults).
  static TweenQueueData& GetQueueData();
  // How long `seconds` of animation at the normal speed last at the player's animation speed
  // (half at 2x, nothing at the instant speed): for waits and transitions that are animation,
  // never for the game's own timers.
  static float AtSpeed(float seconds) { return seconds * GetQueueData().ActionSpeed; }

  // Queues an animation (`PlayerSpeed` is not used: the moves already carry their duration).
  void AddAnimation(const engine::TweenPtr& tween, float PlayerSpeed = 1);
  void PlayNextAnimation();

  [[nodiscard]] bool IsAnimating() const { return queue_.IsAnimating(); }
  [[nodiscard]] std::size_t Waiting() const { return queue_.Waiting(); }

 private:
  // Starts `tween`; at the instant speed (ActionSpeed 0) it and everything queued behind it
  // end at once, each one's callbacks in order.
  void Play(const engine::TweenPtr& tween);
  void StartAnimation(const engine::TweenPtr& tween);
  void OnAnimationEnded();
  void FinishInstantly(engine::TweenPtr tween);

  AnimationQueue<engine::TweenPtr> queue_;
  bool finishing_ = false;
  bool ended_while_finishing_ = false;
};

}  // namespace torchfall
