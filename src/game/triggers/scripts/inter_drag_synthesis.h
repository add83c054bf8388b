#pragma once
// Merging by dragging one node onto another. Two weapons of one grade whose recipe list starts
// with -1 make one weapon of the next grade; otherwise the dragged node's recipe list is
// compared, in order, with the target's id, and the first match makes the target's result at
// that index. Both take a round and leave the result at the target's cell.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/tables/game_enums.h"
#include "game/triggers/inter_scr_base.h"

namespace torchfall {

class OnSynthesis;

// What a drop of one node on another makes, by the two merge rules.
struct SynthesisChoice {
  enum class Rule { None, Weapon, Recipe };
  Rule rule = Rule::None;
  // Weapon: the grade both weapons have.
  WeaponQuality quality = WeaponQuality::普通;
  // Recipe: the index of the dragged node's SynthesisUseID that matched the target's id.
  std::int32_t index = -1;
};

// The weapon rule (-1 first, both weapons, one grade below the highest), else the first index
// of the dragged node's recipe list equal to the target's id, logging each comparison
// ("对比ID" x "目标ID" y). A grade is given only for a weapon.
[[nodiscard]] SynthesisChoice ChooseSynthesis(const OnSynthesis& dragged,
                                              std::optional<WeaponQuality> draggedGrade,
                                              const OnSynthesis& target,
                                              std::optional<WeaponQuality> targetGrade);

class InterDragSynthesis : public InterScrBase {
 public:
  static constexpr std::string_view kScriptName = "InterDragSynthesis";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  // Drag start: the dragged node's merge identity.
  void InterStart(InterData* data);
  // Each move: nothing (the node draws its own line to the finger).
  void InterDrag(InterData* data);
  // Drag end: the target under the finger, then the weapon rule, the recipe rule or the
  // failure sound.
  void InterDragEnd(InterData* data);

  // The weapon merge of two weapons of grade m_quality.
  void OnWeaponSynthesis(WeaponQuality m_quality);
  // The recipe merge at index ID of the dragged node's SynthesisUseID.
  void OnSynthesis(std::int32_t ID);
  // The merge effect (LoadEffectPath + LoadEffectName) at a world position.
  void InsSynthesisEffect(engine::Vector3 position) const;

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("Data", &InterDragSynthesis::Data));
    v(engine::Field("LoadEffectPath", &InterDragSynthesis::LoadEffectPath));
    v(engine::Field("LoadEffectName", &InterDragSynthesis::LoadEffectName));
  }

  std::string LoadEffectPath;
  std::string LoadEffectName;
  // The dragged node's and the target's merge identities, and the target, for the drag that
  // found them.
  torchfall::OnSynthesis* selfSynthesis = nullptr;
  torchfall::OnSynthesis* targetSynthesis = nullptr;
  engine::Ref<NodeAi> TargetNodeAi;

 private:
  void Clear();
};

}  // namespace torchfall
