#pragma once
// The player: the one node that is not on the board. It lives on the battle root, holds the
// stats record (a private copy of an enemy-table row), the three equipment slots and the
// player's side of a fight, and tells the HUD what to show. Its death ends the game.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/delegate.h"
#include "engine/scene/object.h"
#include "game/battle/rules/battle_data.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/soldier_base.h"
#include "game/tables/game_enums.h"
#include "game/ui/hud/battle_ui.h"

namespace torchfall {

class FireManager;
class WeaponAi;

class Player : public NodeAi,
               public OnBattle,
               public OnAtk,
               public OnAttributeChange,
               public OnWeaponInterface {
  ENGINE_COMPONENT(Player)

 public:
  Player() = default;

  // The battle passes row 1000 of the enemy table. A missing row leaves the stats at zero, with
  // an error line naming the id.
  using NodeAi::OnAwake;
  void OnAwake(std::int32_t ID, BattleUI* battleUI);
  // Writes everything the HUD shows of the player; the first call also follows the fire.
  void RefreshUI();

  // ---- OnBattle, OnAttributeChange, OnWeaponInterface (the stats record) ----
  [[nodiscard]] std::int32_t GetAtk() const override { return l_Soldierbase->m_Data.Atk; }
  void SetAtk(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetDef() const override { return l_Soldierbase->m_Data.Def; }
  void SetDef(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetMagicAtk() const override { return l_Soldierbase->m_Data.Mag; }
  void SetMagicAtk(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetHpMax() const override { return l_Soldierbase->m_Data.HpMax; }
  // The current HP is not cut to a lower maximum.
  void SetHpMax(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetCurHP() const override { return l_Soldierbase->m_Data.Hp; }
  // Cut to HpMax; no lower bound.
  void SetCurHP(std::int32_t value) override;
  [[nodiscard]] bool GetIsDarkState() const override { return l_Soldierbase->m_Data.DrakState; }
  void SetIsDarkState(bool value) override;
  [[nodiscard]] std::string GetName() const override { return l_Soldierbase->m_Data.EnemyName; }
  void SetName(std::string value) override { l_Soldierbase->m_Data.EnemyName = std::move(value); }

  // One exchange: the player strikes first, the enemy strikes back only if it survived, then
  // the board falls, queued.
  void StartBattle(OnBattle* other) override;
  // Takes a blow: a negative one is raised to 0 and shown in red over AtkPos (the pointer's
  // world point when AtkPos is zero); at 0 HP or below the game is over.
  AtkAttributeData AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool isDown) override;

  // ---- OnWeaponInterface ----
  [[nodiscard]] std::map<WeaponType, WeaponAi*> GetWeapons() const override;
  void SetWeapons(std::map<WeaponType, WeaponAi*> value) override;
  // The three slots, all empty.
  void OnWeaponStart() override;
  // Off the board, its scripts attached, its values added; the slot of its type holds it.
  void equipWeapon(WeaponAi* weapon) override;
  // Back on the board at (X, Y), its values taken off. The slot is not cleared.
  void unequipWeapon(WeaponAi* weapon, std::int32_t X, std::int32_t Y) override;

  // The stats record; never null.
  std::shared_ptr<SoldierBase> l_Soldierbase = std::make_shared<SoldierBase>();
  // The battle's HUD; null in a battle without one, which then shows nothing.
  engine::Ref<BattleUI> m_BattleUI;
  std::map<WeaponType, engine::Ref<WeaponAi>> weapons;

 protected:
  void OnDestroy() override;

 private:
  [[nodiscard]] BattleDownUI* DownUI() const;
  void WireExitButton();
  void FollowFire();
  void ShowFirePower(const FireData& fire);

  engine::Ref<FireManager> followed_fire_;
  bool follows_fire_ = false;
};

}  // namespace torchfall
