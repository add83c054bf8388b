#pragma once
// The holder of a fighter's stats record: the player's or an enemy's private copy of its row.

#include "game/tables/records.h"

namespace torchfall {

class SoldierBase {
 public:
  EnemyData m_Data;
};

}  // namespace torchfall
