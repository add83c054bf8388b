#pragma once
// The flight of an arrow or a bomb, shared by interArrowAtk and InterBoomAtkRestore: the effect
// at the node, and one blow to every node that can take it on the cells around the node's cell,
// along its row and column (the arrow) or over the whole square (the bomb).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/object.h"
#include "game/triggers/atk_attribute_data.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace torchfall {

class NodeAi;

enum class StrikeShape { RowAndColumn, Square };

// The blow of the player's attack: (int)(mult x the player's Atk + value), named after the
// player; `mult` is a decimal, so the product is single precision.
[[nodiscard]] AtkAttributeData PlayerBlow(float mult, std::int32_t value);

// Steps 3 and 4 of a firing: the effect (`effectPath`, scaled by `radius`, for 2 s) and the
// blows. `struck` is emptied first and ends holding every node visited, struck or not; a node
// covering several cells is struck once.
void StrikeAround(NodeAi& node, const AtkAttributeData& blow, std::int32_t radius, StrikeShape shape,
                  const std::string& effectPath, std::vector<const engine::GameObject*>& struck,
                  engine::Ref<engine::ParticleSystem>& effect);

// Steps 6 to 8: the half-second wait in the animation queue, the board's fall, the sound.
void EndFiring(const char* soundPath);

}  // namespace torchfall
