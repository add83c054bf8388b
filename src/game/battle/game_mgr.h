#pragma once
// The game-wide manager that lives across scene loads: it starts a battle from the resource
// "Mgr/BattleMgr" under its own object and ends it on game over.

#include "engine/scene/component.h"
#include "game/core/singleton_mono.h"

namespace torchfall {

class BattleMgr;

struct GameSettingData {
  float ActionSpeed = 1;
};

class GameMgr : public SingletonMono<GameMgr> {
  ENGINE_COMPONENT(GameMgr)

 public:
  GameMgr() = default;

  engine::Ref<BattleMgr> m_BattleMgr;
  GameSettingData m_SettingData;

  // Instantiates the battle under this object and sets it up; the battle, or null (with an
  // error line) when the resource is missing or broken.
  BattleMgr* GameStart();
  void GameOver();

  [[nodiscard]] BattleMgr* GetBattleMgr() const { return m_BattleMgr.Get(); }
  [[nodiscard]] GameSettingData& GetSettingData() { return m_SettingData; }

 protected:
  void Start() override;
};

}  // namespace torchfall
