/*
 * Turns an enemy's row into a fighting node and carries it from waking to death. Waking copies the
 * row into a private stats record and scales it; after that the setters here and the blows write
 * to that record, and RefreshUI redraws the view from it. StartBattle works out both blows of an
 * exchange, and AtkCompute lands one: it applies the damage, redraws, and on death runs the
 * removal, drop, trigger and score steps in order.
 */
#include "game/nodes/soldier_ai.h"

#include <fmt/format.h>

#include "engine/scene/game_object.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/battle/rules/battle_data.h"
#include "game/battle/rules/combat_rules.h"
#include "game/battle/rules/level_rules.h"
#include "game/nodes/soldier_ai_ex.h"
#include "game/nodes/views/node_views.h"
#include "game/triggers/battle_host.h"
#include "game/triggers/interface_expand.h"
#include "game/triggers/interface_mgr.h"
#include "game/ui/hud/ui_damage_manager.h"
#include "game/ui/info/node_info_lines.h"

namespace torchfall {

void SoldierAiEx::SoldierLevelCompute(SoldierBase& l_Soldierbase) {
  torchfall::SoldierLevelCompute(l_Soldierbase.m_Data);
}

void SoldierAi::OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) {
  NodeAi::OnAwake(NodeCon, Data);
  if (!l_Soldierbase) {
    l_Soldierbase = std::make_shared<SoldierBase>();
  }
  if (const auto* row = std::get_if<EnemyData>(&Data)) {
    l_Soldierbase->m_Data = *row;
  }
  // Scaling works on the private copy, so the row passed in stays unscaled, and it comes before
  // WakeFromRow and RefreshUI so that both see the scaled stats.
  SoldierAiEx::SoldierLevelCompute(*l_Soldierbase);
  const EnemyData& m_Data = l_Soldierbase->m_Data;
  WakeFromRow(NodeCon, m_Data, "EnemyBaseSprite");
  RefreshUI();
}

void SoldierAi::RefreshUI() {
  if (!IsAlive()) {
    return;
  }
  const EnemyData& m_Data = l_Soldierbase->m_Data;
  // Magic takes the place of the plain attack whenever it is above 0: Mag 12 with Atk 30 shows 12
  // and the magic icon, while Mag 0 shows 30.
  if (m_Data.Mag > 0) {
    ShownAttack = std::to_string(m_Data.Mag);
    ShownAttackIcon = "Sprite/法术攻击";
  } else {
    ShownAttack = std::to_string(m_Data.Atk);
    ShownAttackIcon = "Sprite/攻击";
  }
  ShownOutline = m_Data.DrakState ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 0, 1};
  SetStatsText(
      fmt::format("<color=#ff8a65>{}{}</color> <color=#90caf9>防{}</color> <color=#ef5350>血{}</color>",
                  m_Data.Mag > 0 ? "法" : "攻", ShownAttack, m_Data.Def, m_Data.Hp));
  ShowEnemyView(*this);
}

void SoldierAi::SetAtk(std::int32_t value) {
  l_Soldierbase->m_Data.Atk = value;
  RefreshUI();
}
void SoldierAi::SetDef(std::int32_t value) {
  l_Soldierbase->m_Data.Def = value;
  RefreshUI();
}
// Writes the HP and redraws, nothing more: the value is not clamped to HpMax, and the death steps
// run only from AtkCompute.
void SoldierAi::SetCurHP(std::int32_t value) {
  l_Soldierbase->m_Data.Hp = value;
  RefreshUI();
}
void SoldierAi::SetHpMax(std::int32_t value) {
  l_Soldierbase->m_Data.HpMax = value;
  RefreshUI();
}
void SoldierAi::SetMagicAtk(std::int32_t value) {
  l_Soldierbase->m_Data.Mag = value;
  RefreshUI();
}
void SoldierAi::SetIsDarkState(bool value) {
  l_Soldierbase->m_Data.DrakState = value;
  RefreshUI();
}
void SoldierAi::SetName(std::string value) {
  l_Soldierbase->m_Data.EnemyName = std::move(value);
  RefreshUI();
}

void SoldierAi::StartBattle(OnBattle* other) {
  if (other == nullptr) {
    return;
  }
  AtkAttributeData selfHp;
  AtkAttributeData otherHp;
  // Both blows are worked out before either lands, so the first cannot change the strength of the
  // second. The other side is struck first, and if it dies this enemy takes no blow back.
  M_AttributeInterfaceExtension::BattleAtkCumpute(*this, *other, selfHp, otherHp);
  const AtkAttributeData dealt = other->AtkCompute(otherHp, engine::Vector3{}, false);
  if (!dealt.ISDeath) {
    AtkCompute(selfHp, engine::Vector3{}, false);
  }
}

AtkAttributeData SoldierAi::AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool /*isDown*/) {
  if (UIDamageManager* numbers = UIDamageManager::GetInstance()) {
    // A zero colour: the number shows in the HUD's default colour. A blow from a tap starts
    // its number in the middle of the picture, not where the finger was (over the figures).
    const engine::Vector3 centre = CenterPoint ? CenterPoint->GetPosition() : CenterPosition;
    numbers->AddUIObj(AddUIDamgaeData(gameObject()->GetInstanceID(), AtkValue.Atk, gameObject(),
                                      engine::Color::Clear(), kDamageBaseSize),
                      DamageNumberPosition(AtkPos == engine::Vector3{} ? centre : AtkPos, kDamageSideStep));
  }
  AtkValue = SoldierAtkCompute(l_Soldierbase->m_Data, std::move(AtkValue));
  // RefreshUI does nothing once the node is destroyed, so the final HP has to be drawn before the
  // death steps below.
  RefreshUI();
  PlayViewHit(*this);
  AudioManager::PlaySound(game_sounds::kHit);
  if (!AtkValue.ISDeath) {
    return AtkValue;
  }
  AudioManager::PlaySound(l_Soldierbase->m_Data.Node_Type == NodeType::Boss ? game_sounds::kBossDeath
                                                                            : game_sounds::kEnemyDeath);
  // The node leaves the map before its drop is rolled, and destroys itself only after OnDropObj
  // has run the kill handlers.
  DestoryMap();
  OnDropObj();
  DestorySelf();
  BattleHost* battle = CurrentBattleHost();
  if (battle != nullptr) {
    if (InterfaceMgr* mgr = battle->GetInterfaceMgr()) {
      OnEnemyKillData killed;
      mgr->OnStartInterface<OnEnemyKill>(&killed);
    }
    // The kill trigger has already been raised here, so its handlers read a score and kill count
    // without this enemy.
    BattleData& stats = battle->GetBattleData();
    stats.Score = SaturatedCount(stats.Score, l_Soldierbase->m_Data.Score);
    stats.KillCount = SaturatedCount(stats.KillCount, 1);
  }
  return AtkValue;
}

bool SoldierAi::OnDropObj() {
  bool dropped = false;
  if (BattleHost* battle = CurrentBattleHost()) {
    const EnemyData& m_Data = l_Soldierbase->m_Data;
    dropped = battle->DropObj(this, m_Data.DropWeaponRange, m_Data.DropWeaponQuality,
                              battle->GetBattleData().LevelPowerValue);
  }
  // Runs even without a current battle, when nothing can drop and the result is false.
  OnKillAction();
  return dropped;
}

void SoldierAi::DestoryMap() { NodeAi::DestoryMap(); }

void SoldierAi::DestorySelf() {
  NodeAi::DestorySelf();
  // When the joined path is empty, the death animation still plays and the colliders still go off;
  // only the burst effect is skipped.
  PlayViewDeath(*this, l_Soldierbase->m_Data.DeathEffectLoad + l_Soldierbase->m_Data.DeathEffectName);
  // A dying enemy no longer reacts to a finger.
  isDrag = false;
  ISLongClick = false;
}

void SoldierAi::OnInsEntry() {
  NodeAi::OnInsEntry();
  NodeInfoLines::AddEnemyLines(*this, m_RetEntryList);
}

}  // namespace torchfall
