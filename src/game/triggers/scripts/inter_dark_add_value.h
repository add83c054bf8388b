#pragma once
// The enemies' dark state: an enemy above the fire's light grows stronger by DataUpValue of each
// of its attributes, once on entering the dark, and gives the boost back once on returning to
// the light. The four boosts it holds are its memory: all 0 means it is in the light.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterDarkAddValue : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterDarkAddValue";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // While the node is dark, "<黑暗状态> <br> 敌人全属性提升" and the boost in per cent, in red;
  // nothing in the light.
  [[nodiscard]] std::vector<std::string> LineTexts() const;
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("DataUpValue", &InterDarkAddValue::DataUpValue));
    v(engine::Field("Cur_Atk", &InterDarkAddValue::Cur_Atk));
    v(engine::Field("Cur_Def", &InterDarkAddValue::Cur_Def));
    v(engine::Field("Cur_Mag", &InterDarkAddValue::Cur_Mag));
    v(engine::Field("Cur_HP", &InterDarkAddValue::Cur_HP));
  }

  float DataUpValue = 0;
  // The boosts applied now.
  std::int32_t Cur_Atk = 0;
  std::int32_t Cur_Def = 0;
  std::int32_t Cur_Mag = 0;
  std::int32_t Cur_HP = 0;

  // The node's own attributes, taken when the script is made; null on a node without them.
  OnAttributeChange* m_Attribute = nullptr;

 private:
  void LeaveTheDark(OnAttributeChange& node);
  void EnterTheDark(OnAttributeChange& node);
};

}  // namespace torchfall
