#include "game/battle/tween_queue_mgr.h"

#include <memory>
#include <optional>

#include "engine/core/run_state.h"

namespace torchfall {

TweenQueueData& TweenQueueMgr::GetQueueData() { return engine::RunState::Local<TweenQueueData>(); }

void TweenQueueMgr::AddAnimation(const engine::TweenPtr& tween, float /*PlayerSpeed*/) {
  if (!tween) {
    return;
  }
  tween->Pause();
  if (std::optional<engine::TweenPtr> next = queue_.AddAnimation(tween)) {
    Play(*next);
  }
}

void TweenQueueMgr::PlayNextAnimation() {
  if (std::optional<engine::TweenPtr> next = queue_.OnAnimationComplete()) {
    Play(*next);
  }
}

void TweenQueueMgr::Play(const engine::TweenPtr& tween) {
  StartAnimation(tween);
  if (GetQueueData().ActionSpeed <= 0) {
    FinishInstantly(tween);
  }
}

void TweenQueueMgr::StartAnimation(const engine::TweenPtr& tween) {
  // The queue goes on once the animation ends, also when it is killed before its end (its
  // node destroyed): a stalled queue would hide every later fall.
  auto ended = std::make_shared<bool>(false);
  engine::Ref<TweenQueueMgr> self(this);
  auto next = [self, ended] {
    if (*ended) {
      return;
    }
    *ended = true;
    if (self) {
      self->OnAnimationEnded();
    }
  };
  tween->OnComplete(next);
  tween->OnKill(next);
  tween->SetAutoKill(true);
  tween->Play();
}

void TweenQueueMgr::OnAnimationEnded() {
  if (finishing_) {
    // FinishInstantly's loop starts the next one, so a long queue does not nest one call
    // deeper per animation.
    ended_while_finishing_ = true;
    return;
  }
  PlayNextAnimation();
}

void TweenQueueMgr::FinishInstantly(engine::TweenPtr tween) {
  finishing_ = true;
  while (tween) {
    ended_while_finishing_ = false;
    // Jumping to the end runs every callback of the animation, in its order; what they queue
    // waits behind it as usual.
    tween->Complete();
    tween.reset();
    if (!ended_while_finishing_) {
      break;  // it cannot end (it loops for ever): it plays on at its own pace
    }
    if (std::optional<engine::TweenPtr> next = queue_.OnAnimationComplete()) {
      StartAnimation(*next);
      tween = *next;
    }
  }
  finishing_ = false;
}

}  // namespace torchfall
