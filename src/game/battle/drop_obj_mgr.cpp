/*
 * Turns a node's death or merge into a weapon on the board. OnDropObjAwake must run first: it
 * keeps the enemy manager and builds the per-quality weapon lists from the tables. The first
 * DropObj rolls chance and quality, then hands over to the second, which picks a weapon, spawns it
 * off the board, rolls its values and asks the enemy manager for a landing. Only then does the
 * weapon enter the board.
 */
#include "game/battle/drop_obj_mgr.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle/enemy_manager.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_quality_ex.h"
#include "game/tables/binary_data_mgr.h"

namespace torchfall {

void DropObjMgr::OnDropObjAwake(EnemyManager* EnemyMgr) {
  m_EnemyMgr = EnemyMgr;
  BinaryDataMgr* tables = BinaryDataMgr::GetInstance();
  m_WeaponDataContainer = tables->GetTable<WeaponDataContainer>();
  m_QualityDataContainer = tables->GetTable<QualityDataContainer>();
  m_EntryDataContainer = tables->GetTable<EntryDataContainer>();
  m_EntryDatas.clear();
  if (m_EntryDataContainer != nullptr) {
    for (const auto& [id, row] : m_EntryDataContainer->dataDic) {
      m_EntryDatas.push_back(row);
    }
  }
  // Without a weapon table the lists stay empty, so no weapon can be picked later.
  m_WeaponDataDic = m_WeaponDataContainer ? BuildWeaponDropLists(*m_WeaponDataContainer) : WeaponDropLists{};
}

bool DropObjMgr::DropObj(engine::GameObject* m_NodeAi, float DropWeaponRange,
                         const std::vector<float>& DropWeaponQuality, std::int32_t LevelPower) {
  const DropRoll roll = RollDrop(DropWeaponRange, DropWeaponQuality);
  if (roll.Quality) {
    DropObj(m_NodeAi, *roll.Quality, LevelPower);
  }
  // True says only that the chance roll passed; it stays true when no quality came out or the
  // spawn below found no weapon or landing.
  return roll.ChancePassed;
}

// NOLINTNEXTLINE(readability-make-member-function-const): spawns a weapon into the board this manager runs
engine::GameObject* DropObjMgr::DropObj(engine::GameObject* m_NodeAi, WeaponQuality DropWeaponQuality,
                                        std::int32_t LevelPower) {
  if (!m_EnemyMgr) {
    return nullptr;
  }
  const std::optional<std::int32_t> weaponId = PickDropWeapon(m_WeaponDataDic, DropWeaponQuality);
  if (!weaponId) {
    engine::Log::Error(
        fmt::format("没有可掉落的武器：品质 {}", static_cast<std::int32_t>(DropWeaponQuality)));
    return nullptr;
  }
  // IsAddMap is false: the weapon gets a key and a shape but no cells yet, because the landing is
  // worked out from that shape further down.
  engine::GameObject* weapon = m_EnemyMgr->InsEnemyNode(*weaponId, LevelPower, false, true, true, false);
  if (weapon == nullptr) {
    return nullptr;
  }
  // Quality, factor, stats and entries, rolled into the weapon's own values; the rules only
  // list the entries, so their scripts (the strike, the defence cut, the gem power) and with
  // them their panel lines are attached here.
  if (auto* ai = weapon->GetComponent<WeaponAi>()) {
    const QualityData* qualityRow =
        m_QualityDataContainer ? m_QualityDataContainer->dataDic.Find(DropWeaponQuality) : nullptr;
    if (qualityRow != nullptr) {
      WeaponState state = ai->State();
      // Counted before the roll, so that the attach step knows where the newly rolled entries
      // begin.
      const std::size_t entriesBefore = state.l_EntryDatas.size();
      RollDroppedWeapon(state, DropWeaponQuality, *qualityRow, m_EntryDatas);
      ai->SetState(state);
      WeaponQualityEx::AttachEntryScripts(ai, entriesBefore);
    } else {
      engine::Log::Error(fmt::format("品质表中没有品质 {}", static_cast<std::int32_t>(DropWeaponQuality)));
    }
  }
  // The landing uses the source's kept anchor and shape.
  const std::int32_t sourceKey = m_EnemyMgr->KeyOf(m_NodeAi);
  const std::int32_t weaponKey = m_EnemyMgr->KeyOf(weapon);
  const std::optional<IntTwo> landing = m_EnemyMgr->DropLanding(sourceKey, weaponKey);
  if (!landing) {
    engine::Log::Error("掉落的武器没有位置");
    // The weapon already has a key from its spawn, so its record has to go along with the object.
    m_EnemyMgr->ForgetNode(weapon);
    engine::Destroy(weapon);
    return nullptr;
  }
  m_EnemyMgr->AddMap(weapon, landing->X, landing->Y);
  if (auto* ai = weapon->GetComponent<WeaponAi>()) {
    ai->RefreshUI();
  }
  return weapon;
}

}  // namespace torchfall
