#pragma once
// One blow: the damage to apply and who struck; the target marks the killing blow.

#include <cstdint>
#include <string>
#include <utility>

namespace torchfall {

struct AtkAttributeData {
  std::int32_t Atk = 0;
  std::string AtkName;
  // Set by the target to the damage of the killing blow.
  std::int32_t HitAtk = 0;
  // Set by the target when the blow killed it.
  bool ISDeath = false;

  AtkAttributeData() = default;
  AtkAttributeData(std::int32_t atk, std::string atkName) : Atk(atk), AtkName(std::move(atkName)) {}

  friend bool operator==(const AtkAttributeData&, const AtkAttributeData&) = default;
};

}  // namespace torchfall
