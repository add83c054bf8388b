#include "engine/platform/headless/headless_platform.h"

namespace engine {

bool HeadlessPlatform::PumpEvents(std::vector<PointerEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
  return !quit_;
}

}  // namespace engine
