#pragma once
// The potion: heals the player by HpRestoreValue plus HpRestoreValueMult of the player's maximum
// health, never above the maximum; HprestoreCount drinks, then it is spent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class InterHpRestore : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterHpRestore";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // HpRestoreValue + (int)(HpRestoreValueMult x the player's HpMax).
  [[nodiscard]] std::int32_t Heal() const;

  // InsEntryStr with its first placeholder the heal and its second the drinks left.
  [[nodiscard]] std::vector<std::string> LineTexts() const;
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("HprestoreCount", &InterHpRestore::HprestoreCount));
    v(engine::Field("HpRestoreValueMult", &InterHpRestore::HpRestoreValueMult));
    v(engine::Field("HpRestoreValue", &InterHpRestore::HpRestoreValue));
    v(engine::Field("InsEntryStr", &InterHpRestore::InsEntryStr));
  }

  std::int32_t HprestoreCount = 0;
  float HpRestoreValueMult = 0;
  std::int32_t HpRestoreValue = 0;
  std::string InsEntryStr;
};

}  // namespace torchfall
