#pragma once
// Enemies and bosses: a node that wakes from its enemy row scaled by the level power, takes
// blows, and at 0 HP leaves the board, rolls its drop, runs its kill handlers, raises the
// enemy-kill trigger and adds its score.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/nodes/node_ai.h"
#include "game/nodes/soldier_base.h"

namespace torchfall {

class SoldierAi : public NodeAi,
                  public OnBattle,
                  public OnAtk,
                  public OnAttributeChange,
                  public ScoreData,
                  public OnSynthesis {
  ENGINE_COMPONENT(SoldierAi)

 public:
  SoldierAi() = default;

  template <class V>
  static void VisitFields(V& v) {
    NodeAi::VisitFields(v);
    v(engine::Field("sensitivity", &SoldierAi::sensitivity));
  }

  void OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) override;
  void DestoryMap() override;
  void DestorySelf() override;
  void OnInsEntry() override;
  // Redraws the view from the stats; nothing once the node is destroyed.
  void RefreshUI();
  // Rolls the drop and runs the kill handlers; true when a weapon dropped.
  bool OnDropObj();

  // ---- OnBattle, OnAttributeChange (stats record fields) ----
  [[nodiscard]] std::int32_t GetAtk() const override { return l_Soldierbase->m_Data.Atk; }
  void SetAtk(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetDef() const override { return l_Soldierbase->m_Data.Def; }
  void SetDef(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetCurHP() const override { return l_Soldierbase->m_Data.Hp; }
  void SetCurHP(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetHpMax() const override { return l_Soldierbase->m_Data.HpMax; }
  void SetHpMax(std::int32_t value) override;
  [[nodiscard]] std::int32_t GetMagicAtk() const override { return l_Soldierbase->m_Data.Mag; }
  void SetMagicAtk(std::int32_t value) override;
  [[nodiscard]] bool GetIsDarkState() const override { return l_Soldierbase->m_Data.DrakState; }
  void SetIsDarkState(bool value) override;
  [[nodiscard]] std::string GetName() const override { return l_Soldierbase->m_Data.EnemyName; }
  void SetName(std::string value) override;
  void StartBattle(OnBattle* other) override;
  AtkAttributeData AtkCompute(AtkAttributeData AtkValue, engine::Vector3 AtkPos, bool isDown) override;

  // ---- ScoreData, OnSynthesis ----
  [[nodiscard]] std::int32_t GetScore() const override { return l_Soldierbase->m_Data.Score; }
  void SetScore(std::int32_t value) override { l_Soldierbase->m_Data.Score = value; }
  [[nodiscard]] std::int32_t GetNodeAiID() const override { return l_Soldierbase->m_Data.EnemyId; }
  void SetNodeAiID(std::int32_t value) override { l_Soldierbase->m_Data.EnemyId = value; }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisUseID() const override {
    return l_Soldierbase->m_Data.SynthesisUseID;
  }
  void SetSynthesisUseID(std::vector<std::int32_t> value) override {
    l_Soldierbase->m_Data.SynthesisUseID = std::move(value);
  }
  [[nodiscard]] std::vector<std::int32_t> GetSynthesisID() const override {
    return l_Soldierbase->m_Data.SynthesisID;
  }
  void SetSynthesisID(std::vector<std::int32_t> value) override {
    l_Soldierbase->m_Data.SynthesisID = std::move(value);
  }

  // The stats record; never null.
  std::shared_ptr<SoldierBase> l_Soldierbase = std::make_shared<SoldierBase>();
  float sensitivity = 1;
  bool isDrag = false;
  bool ISLongClick = false;
  // What the view shows of the stats (the view itself comes with the node resources).
  std::string ShownAttack;
  std::string ShownAttackIcon;
  engine::Color ShownOutline{0, 0, 0, 1};
};

}  // namespace torchfall
