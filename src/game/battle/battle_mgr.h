#pragma once
// One battle: the root of the resource "Mgr/BattleMgr". It wires its child managers in a fixed
// order (later ones use what earlier ones set up), adds the player, keeps the statistics, runs
// the attack and the round, and ends the battle on game over. While it lives it is the battle
// that nodes and scripts reach through CurrentBattleHost().

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "game/battle/drop_obj_mgr.h"
#include "game/battle/enemy_manager.h"
#include "game/battle/fire_manager.h"
#include "game/battle/level_mgr.h"
#include "game/battle/map_manager.h"
#include "game/battle/rules/battle_data.h"
#include "game/battle/tween_queue_mgr.h"
#include "game/nodes/player.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_mgr.h"
#include "game/ui/hud/battle_ui.h"

namespace torchfall {

class BattleMgr : public engine::Component, public BattleHost {
  ENGINE_COMPONENT(BattleMgr)

 public:
  BattleMgr() = default;

  engine::Ref<MapManager> MapMgr;
  engine::Ref<EnemyManager> EnemyMgr;
  engine::Ref<TweenQueueMgr> TweenMgr;
  engine::Ref<DropObjMgr> m_DropObjMgr;
  engine::Ref<LevelMgr> levelMgr;
  engine::Ref<FireManager> FireMgr;
  engine::Ref<InterfaceMgr> m_InterfaceMgr;
  engine::Ref<Player> m_Player;
  // The HUD on the child "BattleUI", started before the player; null in a battle without one.
  engine::Ref<torchfall::BattleUI> BattleUI;
  // The statistics of this battle; every counter 0 at its start. Part of a saved run.
  BattleData m_BattleData;

  // Sets the battle up, adds the player and opens the first level. False, with an error line
  // naming the child, when a manager the battle needs is missing from the resource.
  bool OnBattleStart();
  // One attack is one round: the exchange (the board falls, queued), the HUD, the round end,
  // then OnAtkEnemy. All of it runs even when the blow back killed the player.
  void OnBattle(class OnBattle* onBattle);
  // Ends one round: the round count, OnRoundNext (the fire's burn first, then every script's
  // round handler), and a boss still waiting for room tried again.
  void NextRound() override;
  // Game over: the game-over view with this battle's statistics, whose button goes back to the
  // title; the battle root goes at the end of the frame, so the action that killed the player
  // still finishes on live objects.
  void OnBattleEnd();
  // The statistics panel: eight lines (levels, rounds, kills, chests, smelted weapons, merges,
  // props used, score), placed on the side of the screen away from `m_NodeAi`. Null when the
  // panel's resources are missing.
  class RetEntryParent* NewRectSeeView(NodeAi* m_NodeAi) const;

  // The levels completed over the whole run, on past the wrap of the level table (the game
  // over's 完成关卡数): every level before the current one.
  [[nodiscard]] std::int32_t CompletedLevels() const;

  [[nodiscard]] DropObjMgr* GetDropObjMgr() const { return m_DropObjMgr.Get(); }
  [[nodiscard]] Player* GetPlayer() const { return m_Player.Get(); }
  [[nodiscard]] bool HasEnded() const { return ended_; }

  // ---- BattleHost ----
  InterfaceMgr* GetInterfaceMgr() override { return m_InterfaceMgr.Get(); }
  BattleData& GetBattleData() override { return m_BattleData; }
  [[nodiscard]] const TweenQueueData& GetTweenQueueData() const override;
  [[nodiscard]] std::int32_t GetMapSizeX() const override;
  void OnBattleWith(class OnBattle* enemy) override { OnBattle(enemy); }
  void RemoveMap(NodeAi* node, std::int32_t x, std::int32_t y) override;
  void AddMap(NodeAi* node, std::int32_t x, std::int32_t y) override;
  void MapDown(bool isADDAnimatMgr) override;
  bool DropObj(NodeAi* source, float DropWeaponRange, const std::vector<float>& DropWeaponQuality,
               std::int32_t LevelPowerValue) override;

 protected:
  void OnDestroy() override;

 private:
  bool ended_ = false;
};

}  // namespace torchfall
