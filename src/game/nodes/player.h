#pragma once
// The player: the one node that is not on the board. It lives on the battle root, holds the
// stats record (a private copy of an enemy-table row), the three equipment slots and the
// player's side of a fight, and tells the HUD what to show. Its death ends the game.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/delegate.h"
#include "engine/scene/object.h"
#include "game/battle/rules/battle_data.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/soldier_base.h"
#include "game/tables/game_enums.h"

namespace torchfall {

class FireManager;
class WeaponAi;

// What the HUD's lower bar shows of the player, as the player writes it.
struct PlayerHudView {
  std::string AtkText;    // "攻击:" + Atk
  std::string DefText;    // "防御:" + Def
  std::string MagicText;  // "魔攻:" + MagicAtk
  std::int32_t HpMax = 0;
  std::int32_t CurHP = 0;
  // Per slot (武器, 护甲, 戒指): the worn weapon's picture, quality colour and level text; a
  // slot never filled keeps what it showed (nothing).
  struct Slot {
    std::string SpritePath;
    std::int32_t SpriteIndex = 0;
    engine::Color QualityColor{1, 1, 1, 1};
    std::string LevelText;
  };
  std::array<std::optional<Slot>, 3> Slots;
  // The fire power as the HUD shows it: "<power>     100"; empty until the first change.
  std::string FirePowerText;

  friend bool operator==(const PlayerHudView&, const PlayerHudView&) = default;
};

// The battle HUD as the player sees it. The HUD panel implements it; with none the player
// keeps its view to itself.
class PlayerHud {
 public:
  virtual ~PlayerHud() = default;
  virtual void ShowPlayer(const PlayerHudView& view) = 0;
};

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
  void OnAwake(std::int32_t ID, PlayerHud* battleUI);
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
  // Takes a blow: a negative one is raised to 0; at 0 HP or below the game is over.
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
  PlayerHud* m_BattleUI = nullptr;
  std::map<WeaponType, engine::Ref<WeaponAi>> weapons;
  // What the HUD was last told.
  PlayerHudView Shown;

 protected:
  void OnDestroy() override;

 private:
  void FollowFire();
  void ShowFirePower(const FireData& fire);

  engine::Ref<FireManager> followed_fire_;
  bool follows_fire_ = false;
};

}  // namespace torchfall
