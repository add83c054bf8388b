#pragma once
// The bomb: a prop that strikes every node in the square around its cell, AtkRange cells plus
// the player's bomb range each way, with a blow of the player's attack raised by the player's
// bomb power; AtkCount firings, then it is spent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/object.h"
#include "game/triggers/atk_attribute_data.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/inter_scr_base.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace torchfall {

class InterBoomAtkRestore : public InterScrBase, public OnInsAddEntry {
 public:
  static constexpr std::string_view kScriptName = "InterBoomAtkRestore";
  [[nodiscard]] std::string_view ScriptName() const override { return kScriptName; }
  void InterAwake(const std::string& LoadData, NodeAi* Obj) override;
  void InterStart(InterData* data);

  // AtkRange plus the player's bomb range, as the firing and the line use it.
  [[nodiscard]] std::int32_t RangeWithPlayer() const;
  // The blow a firing strikes with now: (AtkValueMult + the player's bomb power) x the player's
  // Atk + AtkValue, truncated.
  [[nodiscard]] AtkAttributeData Blow() const;

  // InsEntryStr with its first placeholder the blow and its second the radius. The blow is the
  // whole number the firing strikes with: a fraction would promise damage no bomb deals.
  [[nodiscard]] std::vector<std::string> LineTexts();
  void OnInsEntry(std::vector<OnInsClassEntry>& lines);
  EntryAction GetAddInsEntryAct() override;
  void SetAddInsEntryAct(EntryAction /*value*/) override {}

  template <class V>
  static void VisitFields(V& v) {
    v(engine::Field("AtkRange", &InterBoomAtkRestore::AtkRange));
    v(engine::Field("AtkValue", &InterBoomAtkRestore::AtkValue));
    v(engine::Field("AtkValueMult", &InterBoomAtkRestore::AtkValueMult));
    v(engine::Field("AtkCount", &InterBoomAtkRestore::AtkCount));
    v(engine::Field("BoolEffectLoadPath", &InterBoomAtkRestore::BoolEffectLoadPath));
    v(engine::Field("InsEntryStr", &InterBoomAtkRestore::InsEntryStr));
    v(engine::Field("Current_AtkRange", &InterBoomAtkRestore::Current_AtkRange));
  }

  std::int32_t AtkRange = 0;
  std::int32_t AtkValue = 0;
  float AtkValueMult = 0;
  std::int32_t AtkCount = 0;
  std::string BoolEffectLoadPath;
  std::string InsEntryStr;
  // The radius of the last firing or line.
  std::int32_t Current_AtkRange = 0;

  std::vector<const engine::GameObject*> m_AllNode;
  engine::Ref<engine::ParticleSystem> l_Particle;
};

}  // namespace torchfall
