#pragma once
// The log façade: information and error lines to the engine's log. Diagnostics only.

#include <string_view>

#include "game/core/singleton_mono.h"

class DebugMgr : public SingletonAutoMono<DebugMgr> {
  ENGINE_COMPONENT(DebugMgr)

 public:
  DebugMgr() = default;
  void Debug(std::string_view str);
  void DebugError(std::string_view str);
};
