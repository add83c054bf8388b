#include "game/battle/drop_obj_mgr.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle/enemy_manager.h"
#include "game/tables/binary_data_mgr.h"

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
  m_WeaponDataDic = m_WeaponDataContainer ? BuildWeaponDropLists(*m_WeaponDataContainer) : WeaponDropLists{};
}

bool DropObjMgr::DropObj(engine::GameObject* m_NodeAi, float DropWeaponRange,
                         const std::vector<float>& DropWeaponQuality, std::int32_t LevelPower) {
  const DropRoll roll = RollDrop(DropWeaponRange, DropWeaponQuality);
  if (roll.Quality) {
    DropObj(m_NodeAi, *roll.Quality, LevelPower);
  }
  return roll.ChancePassed;
}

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
  engine::GameObject* weapon = m_EnemyMgr->InsEnemyNode(*weaponId, LevelPower, false, true, true, false);
  if (weapon == nullptr) {
    return nullptr;
  }
  // The weapon's own rolls (quality, factor, stats, entries) belong to its node class; the
  // landing uses the source's kept anchor and shape.
  const std::int32_t sourceKey = m_EnemyMgr->KeyOf(m_NodeAi);
  const std::int32_t weaponKey = m_EnemyMgr->KeyOf(weapon);
  const std::optional<IntTwo> landing = m_EnemyMgr->DropLanding(sourceKey, weaponKey);
  if (!landing) {
    engine::Log::Error("掉落的武器没有位置");
    m_EnemyMgr->ForgetNode(weapon);
    engine::Destroy(weapon);
    return nullptr;
  }
  m_EnemyMgr->AddMap(weapon, landing->X, landing->Y);
  return weapon;
}
