#pragma once
// The areas of the game that own a root of the event tree.

#include <cstdint>

namespace torchfall {

enum class EventEnums : std::int32_t { UI = 0, Battle = 1, InterNet = 2 };

}  // namespace torchfall
