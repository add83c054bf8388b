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
      self->PlayNextAnimation();
    }
  };
  tween->OnComplete(next);
  tween->OnKill(next);
  tween->SetAutoKill(true);
  tween->Play();
}

}  // namespace torchfall
