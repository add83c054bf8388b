/*
 * Turns a drag of one node onto another into a merge. InterStart notes the dragged node's
 * identity, InterDragEnd finds the target under the pointer, and ChooseSynthesis picks the rule
 * from the identities and grades alone. The two merge methods read the target from the fields, so
 * InterDragEnd sets these before its switch and clears them on each way out. A drop with no usable
 * target ends silently, while one that matches no rule plays the failure sound.
 */
#include "game/triggers/scripts/inter_drag_synthesis.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/input/collider2d.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "game/battle/battle_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/tables/game_enums.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/script_params.h"
#include "game/triggers/scripts/interaction_support.h"

namespace torchfall {

namespace {

constexpr const char* kMergeSound = "Audio/合成音";
constexpr const char* kMergeFailSound = "Audio/合成失败音";

struct MergeTarget {
  NodeAi* node = nullptr;
  OnSynthesis* identity = nullptr;
};

// The first collider under the screen point whose object has a merge identity: that object's
// node and identity; none when no such collider is there.
MergeTarget MergeTargetAt(engine::Vector2 screen) {
  const engine::Vector2 world = engine::Input::ScreenToWorld(screen).xy();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapPointAll(world)) {
    engine::GameObject* object = collider->gameObject();
    if (object == nullptr) {
      continue;
    }
    for (engine::Component* component : object->GetComponents<engine::Component>()) {
      auto* identity = dynamic_cast<OnSynthesis*>(component);
      if (identity == nullptr) {
        continue;
      }
      auto* node = object->GetComponent<NodeAi>();
      // The search ends at the first object with an identity, even when that object has no live
      // node, so a target lying beneath it is not tried.
      return node != nullptr && node->IsAlive() ? MergeTarget{node, identity} : MergeTarget{};
    }
  }
  return {};
}

}  // namespace

SynthesisChoice ChooseSynthesis(const OnSynthesis& dragged, std::optional<WeaponQuality> draggedGrade,
                                const OnSynthesis& target, std::optional<WeaponQuality> targetGrade) {
  const std::vector<std::int32_t> useIds = dragged.GetSynthesisUseID();
  // The last test keeps out the highest grade, which has no next one. If there were five grades
  // counted from 0, grade 3 would pass with 4 < 5, and grade 4 would fall through to the recipe
  // list, as does any pair that fails this rule.
  if (!useIds.empty() && useIds.front() == -1 && draggedGrade && targetGrade &&
      *draggedGrade == *targetGrade && static_cast<std::size_t>(*draggedGrade) + 1 < kWeaponQualityCount) {
    return {SynthesisChoice::Rule::Weapon, *draggedGrade, -1};
  }
  const std::int32_t targetId = target.GetNodeAiID();
  // The index is returned rather than the id, because OnSynthesis looks up the target's results
  // with it. For the list {7, 12} and target id 12 the choice is index 1; of duplicate ids the
  // first wins.
  for (std::size_t k = 0; k < useIds.size(); ++k) {
    engine::Log::Info(fmt::format("对比ID{}目标ID{}", useIds[k], targetId));
    if (useIds[k] == targetId) {
      return {SynthesisChoice::Rule::Recipe, WeaponQuality::普通, static_cast<std::int32_t>(k)};
    }
  }
  return {};
}

void InterDragSynthesis::InterAwake(const std::string& LoadData, NodeAi* Obj) {
  InterScrBase::InterAwake(LoadData, Obj);
  Data = LoadData;
  AddAct(&InterDragSynthesis::InterStart);
  AddAct(&InterDragSynthesis::InterDrag);
  AddAct(&InterDragSynthesis::InterDragEnd);
  const std::vector<std::string> pieces = SplitParameters(LoadData);
  LoadEffectPath = ParamText(pieces, 0);
  LoadEffectName = ParamText(pieces, 1);
  Clear();
}

void InterDragSynthesis::Clear() {
  selfSynthesis = nullptr;
  targetSynthesis = nullptr;
  TargetNodeAi = nullptr;
}

void InterDragSynthesis::InterStart(InterData* /*data*/) {
  Clear();
  // The cast gives null for a node without a merge identity, and InterDragEnd then gives up. The
  // namespace is spelled out because the method OnSynthesis hides the class of that name in here.
  selfSynthesis = dynamic_cast<torchfall::OnSynthesis*>(m_NodeAi.Get());
}

void InterDragSynthesis::InterDrag(InterData* /*data*/) {}

void InterDragSynthesis::InterDragEnd(InterData* /*data*/) {
  NodeAi* self = m_NodeAi.Get();
  // The identity found at drag start is the node's own: it is only good while the node is.
  if (self == nullptr) {
    Clear();
    return;
  }
  const MergeTarget found = MergeTargetAt(engine::Input::GetPointerPosition());
  NodeAi* target = found.node;
  TargetNodeAi = target;
  targetSynthesis = found.identity;
  // The pointer may well be over the dragged node itself, so a drop on itself is ruled out before
  // a rule is chosen.
  if (selfSynthesis == nullptr || target == nullptr || targetSynthesis == nullptr || target == self) {
    Clear();
    return;
  }
  // A node that is not a weapon has no grade, which shuts the weapon rule for a mixed pair.
  const auto grade = [](const NodeAi* node) -> std::optional<WeaponQuality> {
    const auto* weapon = dynamic_cast<const WeaponAi*>(node);
    return weapon != nullptr ? std::optional(weapon->Data().Quality) : std::nullopt;
  };
  const SynthesisChoice choice =
      ChooseSynthesis(*selfSynthesis, grade(self), *targetSynthesis, grade(target));
  switch (choice.rule) {
    case SynthesisChoice::Rule::Weapon:
      OnWeaponSynthesis(choice.quality);
      break;
    case SynthesisChoice::Rule::Recipe:
      OnSynthesis(choice.index);
      break;
    case SynthesisChoice::Rule::None:
      interaction_support::PlaySound(kMergeFailSound);
      break;
  }
  Clear();
}

void InterDragSynthesis::OnWeaponSynthesis(WeaponQuality m_quality) {
  NodeAi* self = m_NodeAi.Get();
  NodeAi* target = TargetNodeAi.Get();
  BattleMgr* battle = interaction_support::Battle();
  if (self == nullptr || target == nullptr || battle == nullptr) {
    return;
  }
  battle->NextRound();
  self->DestoryMap();
  target->DestoryMap();
  if (DropObjMgr* drops = battle->GetDropObjMgr()) {
    // Adding 1 stays within the grades because ChooseSynthesis lets through just those below the
    // highest. A new caller of this method must keep to that limit itself.
    drops->DropObj(target->gameObject(), static_cast<WeaponQuality>(static_cast<std::int32_t>(m_quality) + 1),
                   battle->m_BattleData.LevelPowerValue);
  }
  // Both nodes are destroyed after the drop, which is still given the target's object.
  self->DestorySelf();
  target->DestorySelf();
  InsSynthesisEffect(target->CenterPosition);
  interaction_support::AddToCount(battle->m_BattleData.SynthesisCount, 1);
  interaction_support::LetMapFall();
  interaction_support::PlaySound(kMergeSound);
}

void InterDragSynthesis::OnSynthesis(std::int32_t ID) {
  NodeAi* self = m_NodeAi.Get();
  NodeAi* target = TargetNodeAi.Get();
  BattleMgr* battle = interaction_support::Battle();
  if (self == nullptr || target == nullptr || battle == nullptr || targetSynthesis == nullptr) {
    return;
  }
  battle->NextRound();
  engine::Log::Info("开始合成");
  self->DestoryMap();
  target->DestoryMap();
  // The index was matched in the dragged node's list but picks from the target's, so the two lists
  // must be kept in step. If the dragged node lists {7, 12} and target 12 has results {30, 31},
  // index 1 makes 31.
  const std::vector<std::int32_t> results = targetSynthesis->GetSynthesisID();
  // The lists belong to different nodes, so the index can lie past the end of the target's;
  // nothing is made then and an error is logged.
  if (ID >= 0 && static_cast<std::size_t>(ID) < results.size() && battle->EnemyMgr) {
    engine::GameObject* made = battle->EnemyMgr->InsEnemyNode(
        results[static_cast<std::size_t>(ID)], battle->m_BattleData.LevelPowerValue, false, true, true, true);
    if (auto* node = made != nullptr ? made->GetComponent<NodeAi>() : nullptr) {
      // The cell is read here, while the target has not yet been destroyed.
      battle->AddMap(node, target->CurrentNodePos.X, target->CurrentNodePos.Y);
    }
  } else {
    engine::Log::Error(
        fmt::format("合成结果不存在：目标ID{}没有第{}个合成结果", targetSynthesis->GetNodeAiID(), ID));
  }
  InsSynthesisEffect(target->CenterPosition);
  self->DestorySelf();
  target->DestorySelf();
  interaction_support::AddToCount(battle->m_BattleData.SynthesisCount, 1);
  interaction_support::LetMapFall();
  interaction_support::PlaySound(kMergeSound);
}

void InterDragSynthesis::InsSynthesisEffect(engine::Vector3 position) const {
  // The two parts are joined as they stand, so the path must bring its own closing separator.
  interaction_support::PlayEffectAt(LoadEffectPath + LoadEffectName, position);
}

}  // namespace torchfall
