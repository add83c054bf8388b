/*
 * Wakes a prop from its table row, redraws it and ends it. The row copy lives in a PropBase
 * component on the same object, and waking fills it first, since the shape, picture and star
 * colour are all read back from it.
 */
#include "game/nodes/prop_ai.h"

#include "engine/scene/game_object.h"
#include "game/nodes/views/node_views.h"
#include "game/nodes/weapon_quality_ex.h"
#include "game/ui/info/node_info_lines.h"

namespace torchfall {

// Data() always goes through here, so the prop must sit on a scene object before its data is first
// used.
PropBase& PropAi::Base() const {
  // Finds or adds the base once and caches it; the cache is an authored field
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): see above
  auto* self = const_cast<PropAi*>(this);
  if (!self->l_PropBase) {
    PropBase* found = gameObject() != nullptr ? gameObject()->GetComponent<PropBase>() : nullptr;
    if (found == nullptr && gameObject() != nullptr) {
      found = gameObject()->AddComponent<PropBase>();
    }
    self->l_PropBase = found;
  }
  return *self->l_PropBase;
}

PropData& PropAi::Data() { return Base().m_Data; }
const PropData& PropAi::Data() const { return Base().m_Data; }

void PropAi::OnAwake(const NodeDataContainer* NodeCon, const NodeRowData& Data) {
  // A row of another kind is ignored, and the prop wakes with the data it already holds.
  if (const auto* row = std::get_if<PropData>(&Data)) {
    this->Data() = *row;
  }
  const PropData& m_Data = this->Data();
  WakeFromRow(NodeCon, m_Data, "EnemyBase");
  RefreshUI();
}

void PropAi::RefreshUI() {
  if (!IsAlive()) {
    return;
  }
  ShownStarColor = WeaponQualityEx::GetQualityColor(Data().SynthesisStarLevel);
  ShowPropView(*this);
}

void PropAi::DestorySelf() {
  NodeAi::DestorySelf();
  PlayViewDeath(*this, Data().DeathEffectLoad + Data().DeathEffectName);
  isDrag = false;
  ISLongClick = false;
}

void PropAi::OnInsEntry() {
  // The base call empties the list, so the prop's lines must follow it.
  NodeAi::OnInsEntry();
  NodeInfoLines::AddPropLines(*this, m_RetEntryList);
}

}  // namespace torchfall
