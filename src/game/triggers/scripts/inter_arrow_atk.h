#pragma once
// Arrows: a prop that strikes every node along its own row and column, up to AtkRange cells
// away, with a blow of the player's attack; AtkCount firings, then it is spent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace torchfall {

class interArrowAtk : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "interArrowAtk";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // "造成伤害 " and the blow at the player's current attack, "范围 " and the range.
  [[nodiscard]] std::vector<std::string> LineTexts() const;
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  // The parameters, then what a firing leaves behind: the uses left.
  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("AtkRange", &interArrowAtk::AtkRange));
    v(engine::Field("AtkValue", &interArrowAtk::AtkValue));
    v(engine::Field("AtkValueMult", &interArrowAtk::AtkValueMult));
    v(engine::Field("AtkCount", &interArrowAtk::AtkCount));
    v(engine::Field("BoolEffectLoadPath", &interArrowAtk::BoolEffectLoadPath));
  }

  std::int32_t AtkRange = 0;
  std::int32_t AtkValue = 0;
  float AtkValueMult = 0;
  std::int32_t AtkCount = 0;
  std::string BoolEffectLoadPath;

  // The nodes visited in the current firing.
  std::vector<const engine::GameObject*> m_AllNode;
  engine::Ref<engine::ParticleSystem> l_Particle;
};

}  // namespace torchfall
