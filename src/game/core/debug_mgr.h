#pragma once
// The log façade: information, warning and error lines to the engine's log. Diagnostics only.

#include <string_view>

#include "engine/core/log.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

class DebugMgr : public SingletonAutoMono<DebugMgr> {
  ENGINE_COMPONENT(DebugMgr)

 public:
  DebugMgr() = default;
  void Debug(std::string_view str);
  // A fault the game works around (a bad saved copy replaced by the built-in one, say).
  void DebugWarning(std::string_view str) { engine::Log::Warning(str); }
  void DebugError(std::string_view str);
};

}  // namespace torchfall
