/*
 * Hands queued input to the caller: each method appends its queue to the given vector, keeping
 * what is there, then empties it so nothing arrives twice.
 */
#include "engine/platform/headless/headless_platform.h"

namespace engine {

bool HeadlessPlatform::PumpEvents(std::vector<PointerEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Events queued before a quit request are still delivered by this call.
  return !quit_;
}

void HeadlessPlatform::TakeTextEvents(std::vector<TextEvent>& events) {
  events.insert(events.end(), pending_text_.begin(), pending_text_.end());
  pending_text_.clear();
}

void HeadlessPlatform::TakeWheelEvents(std::vector<WheelEvent>& events) {
  events.insert(events.end(), pending_wheel_.begin(), pending_wheel_.end());
  pending_wheel_.clear();
}

void HeadlessPlatform::TakeKeyPresses(std::vector<Key>& keys) {
  keys.insert(keys.end(), pending_keys_.begin(), pending_keys_.end());
  pending_keys_.clear();
}

}  // namespace engine
