#pragma once
// Carried by the start-up scene: loads every table when it is created and writes them all
// back to the persistent folder when the app quits.

#include "engine/scene/component.h"

namespace torchfall {

class BinaryDataAwake : public engine::Component {
  ENGINE_COMPONENT(BinaryDataAwake)

 public:
  BinaryDataAwake() = default;

 protected:
  void Awake() override;
  void OnApplicationQuit() override;
};

}  // namespace torchfall
