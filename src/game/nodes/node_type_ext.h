#pragma once
// Display names of node kinds (NodeType itself is a table enum, game/tables/game_enums.h).

#include <string_view>

#include "game/tables/game_enums.h"

namespace torchfall {

class NodeTypeExt {
 public:
  // "角色", "敌人", "Boss", "装备", "道具"; any other value "未知".
  static std::string_view GetName(NodeType nodeType);
};

}  // namespace torchfall
