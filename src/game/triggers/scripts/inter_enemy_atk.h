#pragma once
// A strike on the first enemies of the board: AtkEnemyCount of the map's nodes that can take a
// blow, in board order, each hit with the effect at LoadPath + LoadName. At least one is struck
// whenever one stands. It has no uses: it acts on every trigger.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

// One target of a strike: what takes the blow and where its centre is. `m_Node` is the node
// itself, so a target that went while the ones before it were struck is passed over.
struct InsEnemyAtkData {
  OnAtk* m_Atk = nullptr;
  engine::Vector3 m_Pos{};
  engine::Ref<engine::Component> m_Node;
};

class InterEnemyAtk : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterEnemyAtk";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // AtkValue + (int)(AtkMultValue x the player's Atk).
  [[nodiscard]] std::int32_t BlowValue() const;

  // InsEntryStr with "0" the blow and "1" AtkEnemyCount.
  [[nodiscard]] std::vector<std::string> LineTexts();
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("AtkMultValue", &InterEnemyAtk::AtkMultValue));
    v(engine::Field("AtkValue", &InterEnemyAtk::AtkValue));
    v(engine::Field("AtkEnemyCount", &InterEnemyAtk::AtkEnemyCount));
    v(engine::Field("InsEntryStr", &InterEnemyAtk::InsEntryStr));
    v(engine::Field("LoadPath", &InterEnemyAtk::LoadPath));
    v(engine::Field("LoadName", &InterEnemyAtk::LoadName));
    v(engine::Field("Current_AtkValue", &InterEnemyAtk::Current_AtkValue));
    v(engine::Field("Current_AtkCount", &InterEnemyAtk::Current_AtkCount));
  }

  float AtkMultValue = 0;
  std::int32_t AtkValue = 0;
  std::int32_t AtkEnemyCount = 0;
  std::string InsEntryStr;
  std::string LoadPath;
  std::string LoadName;
  // The blow the line shows.
  std::int32_t Current_AtkValue = 0;
  // The targets of the last strike.
  std::int32_t Current_AtkCount = 0;

  std::vector<InsEnemyAtkData> m_OnAtks;
  engine::TemplatePtr m_Animator;
};

}  // namespace torchfall
