#pragma once
// The payload records handed to trigger handlers. A handler takes a possibly null InterData*
// and asks for the record it expects with dynamic_cast.

#include <cstdint>

namespace torchfall {

class OnBattle;

// The base record; the node's input and kill hooks pass a fresh, empty one.
struct InterData {
  InterData() = default;
  InterData(const InterData&) = default;
  InterData& operator=(const InterData&) = default;
  InterData(InterData&&) = default;
  InterData& operator=(InterData&&) = default;
  virtual ~InterData() = default;

  friend bool operator==(const InterData&, const InterData&) = default;
};

// Raised when an enemy dies; the enemy's own death passes no party.
struct OnEnemyKillData : InterData {
  OnBattle* l_Battle = nullptr;
};

// Declared for the attack trigger; the game never makes one.
struct OnAtkEnemyData : InterData {};

// The physics step's record: engine seconds since start.
struct MyDropTimeData : InterData {
  float CurrentTime = 0;
};

}  // namespace torchfall
