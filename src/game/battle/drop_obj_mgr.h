#pragma once
// The weapon drop of a dying enemy (or a weapon-dropping prop, or a merge of two weapons):
// whether anything drops, its quality, which weapon, its rolls and where it lands.

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/battle/rules/drop_rules.h"
#include "game/tables/containers.h"

namespace torchfall {

class EnemyManager;

class DropObjMgr : public engine::Component {
  ENGINE_COMPONENT(DropObjMgr)

 public:
  DropObjMgr() = default;

  const WeaponDataContainer* m_WeaponDataContainer = nullptr;
  const QualityDataContainer* m_QualityDataContainer = nullptr;
  const EntryDataContainer* m_EntryDataContainer = nullptr;
  std::vector<EntryData> m_EntryDatas;
  engine::Ref<EnemyManager> m_EnemyMgr;
  WeaponDropLists m_WeaponDataDic;

  void OnDropObjAwake(EnemyManager* EnemyMgr);
  // The drop roll for a node that has just left the board; true when the chance roll passed.
  bool DropObj(engine::GameObject* m_NodeAi, float DropWeaponRange,
               const std::vector<float>& DropWeaponQuality, std::int32_t LevelPower);
  // One weapon of the given quality (0 to 4) where the node stood; null when none can drop.
  engine::GameObject* DropObj(engine::GameObject* m_NodeAi, WeaponQuality DropWeaponQuality,
                              std::int32_t LevelPower);
};

}  // namespace torchfall
