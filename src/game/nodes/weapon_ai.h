#pragma once
// Weapons, armour and rings on the board: wake from the weapon row scaled by the level power,
// show name, quality and level, and carry rolled entries.

#include <cstdint>
#include <vector>

#include "engine/scene/object.h"
#include "game/battle/rules/weapon_rules.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/weapon_base.h"

namespace torchfall {

class WeaponAi : public NodeAi, public ScoreData, public OnSynthesis {
  ENGINE_COMPONENT(WeaponAi)

 public:
  WeaponAi() = default;

  template <class V>
  static void VisitFields(V& v) {
    NodeAi::VisitFields(v);
  }

  void OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) override;
  void DestorySelf() override;
  void OnInsEntry() override;
  void RefreshUI();
  void AddEntryData(EntryData data);

  // The weapon's own values (row copy and entries) as one record, and back.
  [[nodiscard]] WeaponState State() const;
  void SetState(const WeaponState& state);
  [[nodiscard]] WeaponData& Data();
  [[nodiscard]] const WeaponData& Data() const;

  [[nodiscard]] std::int32_t GetScore() const override { return Data().Score; }
  void SetScore(std::int32_t value) override { Data().Score = value; }
  [[nodiscard]] std::int32_t GetNodeAiID() const override { return Data().WeaponId; }
  void SetNodeAiID(std::int32_t value) override { Data().WeaponId = value; }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisUseID() const override { return Data().SynthesisUseID; }
  void SetSynthesisUseID(std::vector<std::int32_t> value) override {
    Data().SynthesisUseID = std::move(value);
  }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisID() const override { return Data().SynthesisID; }
  void SetSynthesisID(std::vector<std::int32_t> value) override { Data().SynthesisID = std::move(value); }

  engine::Ref<WeaponBase> l_Weaponbase;
  std::vector<EntryData> l_EntryDatas;
  // What the view shows.
  engine::Color ShownQualityColor{1, 1, 1, 1};

 private:
  [[nodiscard]] WeaponBase& Base() const;
};

}  // namespace torchfall
