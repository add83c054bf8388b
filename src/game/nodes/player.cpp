/*
 * Keeps the player's stats record, equipment slots and HUD in step. OnAwake fills the record from
 * the enemy table and stores the HUD before the first refresh; after that the stat setters, blows
 * and equipment changes alter the record and then call RefreshUI, which redraws from it.
 * StartBattle runs one exchange of blows through AtkCompute on each side, and a deadly blow to the
 * player ends the game.
 */
#include "game/nodes/player.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/game_mgr.h"
#include "game/battle/rules/combat_rules.h"
#include "game/core/debug_mgr.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_ai_ex.h"
#include "game/tables/binary_data_mgr.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_expand.h"
#include "game/ui/hud/ui_damage_manager.h"
#include "game/ui/ui_manager.h"
#include "game/ui/views/popup_views.h"

namespace torchfall {

void Player::OnAwake(std::int32_t ID, BattleUI* battleUI) {
  if (!l_Soldierbase) {
    l_Soldierbase = std::make_shared<SoldierBase>();
  }
  const EnemyDataContainer* enemies = BinaryDataMgr::GetInstance()->GetTable<EnemyDataContainer>();
  const EnemyData* row = enemies != nullptr ? enemies->dataDic.Find(ID) : nullptr;
  if (row != nullptr) {
    // The row's stats as they stand: the player is never scaled by the level power.
    l_Soldierbase->m_Data = *row;
  } else {
    engine::Log::Error(
        fmt::format("Player: enemy table row {} is missing; the player starts with no stats", ID));
  }
  // Order matters: DownUI reads m_BattleUI, and RefreshUI walks the slots that OnWeaponStart
  // creates, so both must be in place before the refresh.
  m_BattleUI = battleUI;
  OnWeaponStart();
  RefreshUI();
  WireExitButton();
  DebugMgr::GetInstance()->Debug("添加按钮事件");
}

BattleDownUI* Player::DownUI() const { return m_BattleUI ? m_BattleUI->battleDownUI.Get() : nullptr; }

void Player::WireExitButton() {
  BattleDownUI* down = DownUI();
  if (down == nullptr || !down->OnExitButton) {
    return;
  }
  // Clearing first leaves a single handler however often the player wakes; it also drops handlers
  // added by others. The new one captures nothing, so it does not depend on the player's lifetime.
  down->OnExitButton->OnSelected.Clear();
  down->OnExitButton->OnSelected.Add([] {
    DebugMgr::GetInstance()->Debug("点击按钮");
    AudioManager::PlaySound(game_sounds::kClick);
    PauseViewUI::Open();
  });
}

// Each HUD part is optional and tested on its own. Without a HUD the drawing is skipped, but
// FollowFire still runs.
void Player::RefreshUI() {
  const EnemyData& m_Data = l_Soldierbase->m_Data;
  BattleDownUI* down = DownUI();
  if (down != nullptr) {
    if (down->AtkAttribute) {
      down->AtkAttribute->OnRefresh(nullptr, "攻击:" + std::to_string(m_Data.Atk));
    }
    if (down->DefAttribute) {
      down->DefAttribute->OnRefresh(nullptr, "防御:" + std::to_string(m_Data.Def));
    }
    if (down->HpAttribute) {
      down->HpAttribute->SliderRefresh(static_cast<float>(m_Data.HpMax), static_cast<float>(m_Data.Hp));
    }
    if (down->MagicAttribute) {
      down->MagicAttribute->OnRefresh(nullptr, "魔攻:" + std::to_string(m_Data.Mag));
    }
    for (const auto& [type, ref] : weapons) {
      if (WeaponAi* weapon = ref.Get()) {
        down->ShowWeaponSlot(static_cast<std::size_t>(type), *weapon);
      }  // an empty slot keeps what it showed
    }
  }
  FollowFire();
}

// Subscribes once to the fire of the BattleMgr on the player's own object. The flag is set only
// when a fire is found, so earlier calls simply leave the work to a later refresh, and later calls
// cannot add a second handler.
void Player::FollowFire() {
  if (follows_fire_ || gameObject() == nullptr) {
    return;
  }
  const BattleMgr* battle = gameObject()->GetComponent<BattleMgr>();
  if (battle == nullptr || !battle->FireMgr) {
    return;  // no fire yet: the next refresh tries again
  }
  follows_fire_ = true;
  followed_fire_ = battle->FireMgr;
  followed_fire_->OnFireChangeAct.Add(engine::Handler<const FireData&>(this, &Player::ShowFirePower));
  // The first change comes with the first round: until then the gauge shows the fire as it stands.
  ShowFirePower(followed_fire_->GetFireData());
}

void Player::ShowFirePower(const FireData& fire) {
  BattleDownUI* down = DownUI();
  if (down != nullptr) {
    down->ShowFirePower(fire.FirePower);
  }
}

void Player::OnDestroy() {
  if (followed_fire_) {
    // The handler is rebuilt from the same object and method as in FollowFire, which is how Remove
    // finds the registration.
    followed_fire_->OnFireChangeAct.Remove(engine::Handler<const FireData&>(this, &Player::ShowFirePower));
  }
  NodeAi::OnDestroy();
}

// This and the other stat setters store the value and redraw the HUD at once; only SetCurHP limits
// what it is given.
void Player::SetAtk(std::int32_t value) {
  l_Soldierbase->m_Data.Atk = value;
  RefreshUI();
}
void Player::SetDef(std::int32_t value) {
  l_Soldierbase->m_Data.Def = value;
  RefreshUI();
}
void Player::SetMagicAtk(std::int32_t value) {
  l_Soldierbase->m_Data.Mag = value;
  RefreshUI();
}
void Player::SetHpMax(std::int32_t value) {
  l_Soldierbase->m_Data.HpMax = value;
  RefreshUI();
}
void Player::SetCurHP(std::int32_t value) {
  EnemyData& m_Data = l_Soldierbase->m_Data;
  // With HpMax 100, a value of 120 is stored as 100, while -5 is stored as -5.
  m_Data.Hp = value > m_Data.HpMax ? m_Data.HpMax : value;
  RefreshUI();
}
void Player::SetIsDarkState(bool value) {
  l_Soldierbase->m_Data.DrakState = value;
  RefreshUI();
}

void Player::StartBattle(OnBattle* other) {
  if (other == nullptr) {
    return;
  }
  AtkAttributeData selfHp;
  AtkAttributeData otherHp;
  // Both blows are worked out before either lands, so the strike back does not depend on what the
  // first blow changes. otherHp goes to the opponent, selfHp to the player.
  M_AttributeInterfaceExtension::BattleAtkCumpute(*this, *other, selfHp, otherHp);
  const AtkAttributeData dealt = other->AtkCompute(otherHp, engine::Vector3{}, true);
  if (!dealt.ISDeath) {
    AtkCompute(selfHp, engine::Vector3{}, false);
  }
  // Runs whatever the outcome, even when the player has just died.
  if (BattleHost* battle = CurrentBattleHost()) {
    battle->MapDown(true);
  }
}

AtkAttributeData Player::AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool /*isDown*/) {
  if (AtkValue.Atk <= 0) {
    AtkValue.Atk = 0;
  }
  // The number is shown before PlayerAtkCompute runs, so it is the incoming blow, not the HP lost;
  // a blow of -3 shows as 0.
  if (UIDamageManager* numbers = UIDamageManager::GetInstance()) {
    const AddUIDamgaeData shown(static_cast<std::int32_t>(gameObject()->GetInstanceID()), AtkValue.Atk,
                                gameObject(), engine::Color{1, 0, 0, 1}, kDamageBaseSize);
    numbers->AddUIObj(shown, DamageNumberPosition(AtkPos, -kDamageSideStep));
  }
  // PlayerAtkCompute changes the record in place, so the old HP has to be read first to tell
  // whether the blow cost any.
  const std::int32_t hp_before = l_Soldierbase->m_Data.Hp;
  AtkValue = PlayerAtkCompute(l_Soldierbase->m_Data, std::move(AtkValue));
  RefreshUI();
  // A blow the armour takes whole makes no cry.
  if (l_Soldierbase->m_Data.Hp < hp_before) {
    AudioManager::PlaySound(game_sounds::kHurt);
  }
  if (AtkValue.ISDeath) {
    if (GameMgr* game = GameMgr::GetInstance()) {
      game->GameOver();
    }
  }
  return AtkValue;
}

// Returns a separate map of plain pointers: an empty slot keeps its key with a null value, and
// changing the map does not change the slots.
std::map<WeaponType, WeaponAi*> Player::GetWeapons() const {
  std::map<WeaponType, WeaponAi*> worn;
  for (const auto& [type, weapon] : weapons) {
    worn.emplace(type, weapon.Get());
  }
  return worn;
}

// Replaces the whole slot map, so types missing from `value` lose their key. Only references
// change here: no weapon's stats are applied and the HUD is not redrawn.
void Player::SetWeapons(std::map<WeaponType, WeaponAi*> value) {
  weapons.clear();
  for (const auto& [type, weapon] : value) {
    weapons.emplace(type, weapon);
  }
}

void Player::OnWeaponStart() {
  weapons.clear();
  for (const WeaponType type : {WeaponType::武器, WeaponType::护甲, WeaponType::戒指}) {
    weapons.emplace(type, nullptr);
  }
}

void Player::equipWeapon(WeaponAi* weapon) {
  if (weapon == nullptr) {
    return;
  }
  WeaponAiEx::WeaponEquip(weapon, this);
  // The slot is chosen by the weapon's own Type, and its former reference is overwritten. It is
  // set before the refresh so that the HUD draws the new weapon.
  weapons[weapon->Data().Type] = weapon;
  RefreshUI();
}

void Player::unequipWeapon(WeaponAi* weapon, std::int32_t X, std::int32_t Y) {
  if (weapon == nullptr) {
    return;
  }
  WeaponAiEx::WeaponUnEquip(weapon, this, X, Y);
  RefreshUI();
}

}  // namespace torchfall
