#pragma once
// One line of a node's information panel: the UI rectangle that shows it and its sort key.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

namespace torchfall {

struct OnInsClassEntry {
  // Lower first; equal keys keep the order they were added in. Scripts use 101 and 102.
  std::int32_t OrderID = 0;
  engine::Ref<engine::RectTransform> RetEntry;

  OnInsClassEntry() = default;
  OnInsClassEntry(std::int32_t orderID, engine::Ref<engine::RectTransform> retEntry)
      : OrderID(orderID), RetEntry(std::move(retEntry)) {}
};

// A contributor appends its lines to the list it is given; a node combines them.
using EntryAction = engine::Handler<std::vector<OnInsClassEntry>&>;
using EntryActions = engine::Delegate<std::vector<OnInsClassEntry>&>;

}  // namespace torchfall
