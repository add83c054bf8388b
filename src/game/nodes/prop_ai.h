/*
 * Gives props the board node's behaviour plus the synthesis and score interfaces. Their row values
 * live in one record held by PropBase and reached through Data(), which the getters and setters
 * share.
 */
#pragma once
// Props (chests, potions, gems, fuel...): no stats of their own; everything they do comes from
// the scripts their row names. Not scaled by the level power.

#include <cstdint>
#include <vector>

#include "engine/scene/object.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/prop_base.h"

namespace torchfall {

class PropAi : public NodeAi, public OnSynthesis, public ScoreData {
  ENGINE_COMPONENT(PropAi)

 public:
  PropAi() = default;

  template <class V>
  static void VisitFields(V& v) {
    NodeAi::VisitFields(v);
  }

  void OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) override;
  void DestorySelf() override;
  void OnInsEntry() override;
  void RefreshUI();

  [[nodiscard]] PropData& Data();
  // Even this const form may add the holder component to the object on first use.
  [[nodiscard]] const PropData& Data() const;

  [[nodiscard]] std::int32_t GetScore() const override { return Data().Score; }
  // Like the other setters here, this changes only the record; the view waits for RefreshUI.
  void SetScore(std::int32_t value) override { Data().Score = value; }
  [[nodiscard]] std::int32_t GetNodeAiID() const override { return Data().EnemyId; }
  void SetNodeAiID(std::int32_t value) override { Data().EnemyId = value; }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisUseID() const override { return Data().SynthesisUseID; }
  void SetSynthesisUseID(std::vector<std::int32_t> value) override {
    Data().SynthesisUseID = std::move(value);
  }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisID() const override { return Data().SynthesisID; }
  void SetSynthesisID(std::vector<std::int32_t> value) override { Data().SynthesisID = std::move(value); }

  // Null until the first access to the data fills it.
  engine::Ref<PropBase> l_PropBase;
  // Follows the row's star level at each RefreshUI of a living prop; white until then.
  engine::Color ShownStarColor{1, 1, 1, 1};

 private:
  [[nodiscard]] PropBase& Base() const;
};

}  // namespace torchfall
