/*
 * Works out a blow from the player's attack and deals it to the nodes on the cells around a firing
 * node, then closes the firing. A caller gets the blow from PlayerBlow, passes it to StrikeAround
 * and ends with EndFiring. The caller owns the list of struck objects and the effect reference,
 * and both are overwritten on each strike.
 */
#include "game/triggers/scripts/area_strike.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/battle/battle_mgr.h"
#include "game/battle/rules/stat_math.h"
#include "game/core/res_mgr.h"
#include "game/nodes/node_ai.h"
#include "game/nodes/player.h"
#include "game/triggers/capabilities.h"
#include "game/triggers/scripts/combat_support.h"

namespace torchfall {

AtkAttributeData PlayerBlow(float mult, std::int32_t value) {
  const Player* player = CombatPlayer();
  // With no player the attack counts as 0 and the name is empty, so the blow is `value` alone.
  // With mult 0.5, attack 15 and value 2 the sum is 9.5, which is cut to 9.
  const float atk = player != nullptr ? static_cast<float>(player->GetAtk()) : 0.0f;
  const float blow = mult * atk + static_cast<float>(value);
  return {TruncateToStat(static_cast<double>(blow)), player != nullptr ? player->GetName() : std::string()};
}

namespace {

void ShowEffect(const NodeAi& node, std::int32_t radius, const std::string& effectPath,
                engine::Ref<engine::ParticleSystem>& effect) {
  engine::GameObject* made = ResMgr::GetInstance()->LoadIns<engine::GameObject>(effectPath);
  if (made == nullptr) {
    effect = nullptr;
    return;
  }
  effect = made->GetComponent<engine::ParticleSystem>();
  const auto scale = static_cast<float>(radius);
  made->transform()->SetPosition(node.CenterPosition);
  made->transform()->SetLocalScale({scale, scale, scale});
  engine::Destroy(made, 2.0f);
}

}  // namespace

void StrikeAround(NodeAi& node, const AtkAttributeData& blow, std::int32_t radius, StrikeShape shape,
                  const std::string& effectPath, std::vector<const engine::GameObject*>& struck,
                  engine::Ref<engine::ParticleSystem>& effect) {
  struck.clear();
  // The effect comes before the battle check, so it shows even when there is no board to strike.
  ShowEffect(node, radius, effectPath, effect);
  BattleMgr* battle = CombatBattle();
  if (battle == nullptr || !battle->EnemyMgr || !battle->MapMgr) {
    return;
  }
  const EnemyManager& board = *battle->EnemyMgr;
  // Cells off the grid hold nothing, so the walk stays on it: a radius of millions visits the
  // board, not millions of empty cells.
  const std::int64_t x = node.CurrentNodePos.X;
  const std::int64_t y = node.CurrentNodePos.Y;
  // Widened to 64 bits so that negating the radius or adding it to a position cannot overflow.
  const std::int64_t r = radius;
  // Offsets are clipped to the grid: at x = 1 with radius 3 on a map 6 wide, i runs from -1 to 3,
  // which is columns 0 to 4. A negative radius gives an empty range.
  const std::int64_t lowI = std::max(-r, -x);
  const std::int64_t highI = std::min(r, static_cast<std::int64_t>(battle->MapMgr->MapSizeX) - 1 - x);
  const std::int64_t lowJ = std::max(-r, -y);
  const std::int64_t highJ = std::min(r, static_cast<std::int64_t>(battle->MapMgr->MapSizeY) - 1 - y);
  for (std::int64_t i = lowI; i <= highI; ++i) {
    for (std::int64_t j = lowJ; j <= highJ; ++j) {
      // The arrow skips cells off both axes; the node's own cell (0, 0) passes for both shapes.
      if (shape == StrikeShape::RowAndColumn && i != 0 && j != 0) {
        continue;
      }
      const std::optional<BattleNodeData> cell =
          board.GetBattleNode(static_cast<std::int32_t>(x + i), static_cast<std::int32_t>(y + j));
      engine::GameObject* object = cell ? cell->NodeObject : nullptr;
      if (object == nullptr || std::ranges::find(struck, object) != struck.end()) {
        continue;
      }
      NodeAi* ai = object->GetComponent<NodeAi>();
      // The cast of a null `ai` gives null, so `ai` is read only when there is a target.
      if (auto* target = dynamic_cast<OnAtk*>(ai)) {
        target->AtkCompute(blow, ai->CenterPosition, false);
      }
      struck.push_back(object);
    }
  }
}

void EndFiring(const char* soundPath) {
  // The wait must be queued before the fall, or the board would drop without it.
  QueueWait(0.5f);
  LetMapFall();
  PlayScriptSound(soundPath);
}

}  // namespace torchfall
