#pragma once
// What the node classes call to draw themselves on their views and to play their hits and
// deaths. Each finds the view beside the node class on the node's object (starting it the first
// time), writes the row's values into its parts and lays the parts out over the node's shape;
// a node without a view (a bare stand-in resource) draws nothing.

#include <string>

#include "engine/core/math.h"
#include "game/tables/records.h"

namespace torchfall {

class NodeAi;
class PropAi;
class SoldierAi;
class WeaponAi;
class WeaponNodeAi;

// How long the dark-state outline takes to change colour.
inline constexpr float kOutlineSeconds = 0.5f;
inline constexpr engine::Color kDarkOutline{1, 0, 0, 1};
inline constexpr engine::Color kLitOutline{0, 0, 0, 1};

// The attack figure (magic when the enemy has any, with its icon), defence, HP, name, star
// (hidden at star level 0), picture, the boss frame, and the outline tweened to red in the
// dark state or black in the light.
void ShowEnemyView(SoldierAi& enemy);
// Name, picture, the quality colour on the star and the level.
void ShowWeaponView(WeaponAi& weapon);
// Name, picture, and the star level's colour on the star.
void ShowPropView(PropAi& prop);
// Fires the view animator's "Hit": the struck node flashes and shakes.
void PlayViewHit(NodeAi& node);
// Sets the view animator's "Death" (the node fades and shrinks) and bursts a copy of the
// effect at `effectPath` where the node's centre is. The burst is put beside the node, not
// under it, so it neither shrinks with the dying node nor goes when the node does.
void PlayViewDeath(NodeAi& node, const std::string& effectPath);
// A HUD equipment slot shows `weapon`: its picture, its quality colour and its level.
void ShowWeaponSlot(WeaponNodeAi& slot, const WeaponData& weapon);

}  // namespace torchfall
