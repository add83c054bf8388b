#pragma once
// An equipment bonus: while the item is worn the player's bomb and gem powers are raised; the
// detach of the OnEquip row lowers them by the same amounts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterAddData : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterAddData";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Attach: the player's record gains the three powers.
  void InterStart(InterData* data);
  // Detach: the same three taken off again.
  void InterEnd(InterData* data);

  // "{0}" GemStonePower, "{1}" BoomPower as a percentage, "{2}" BoomRangePower.
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  [[nodiscard]] EntryAction GetAddInsEntryAct() override;
  // A contributor set from outside replaces the script's own.
  void SetAddInsEntryAct(EntryAction value) override { addInsEntryAct_ = std::move(value); }

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterAddData::Data));
    v(engine::Field("GemStonePower", &InterAddData::GemStonePower));
    v(engine::Field("BoomPower", &InterAddData::BoomPower));
    v(engine::Field("BoomRangePower", &InterAddData::BoomRangePower));
    v(engine::Field("InsEntryStr", &InterAddData::InsEntryStr));
  }

  std::int32_t GemStonePower = 0;
  float BoomPower = 0;
  std::int32_t BoomRangePower = 0;
  std::string InsEntryStr;
  // The line as it was last filled.
  std::string m_NodeText;

 private:
  void ChangePlayer(int sign) const;
  EntryAction addInsEntryAct_;
};

}  // namespace torchfall
