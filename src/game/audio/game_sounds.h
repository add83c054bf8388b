#pragma once
// What each moment of a run sounds like: the effect clip every game event plays through
// AudioManager (so through its re-trigger guard, its cap and its crowd factor). Each event has a
// clip of its own, so a player can tell by ear what just happened on the board, also with the
// screen out of sight: a blow is a swish and a thwack, a blow taken a growl, a kill a falling
// cry, a boss a long collapse.
//
//   AudioManager::PlaySound(game_sounds::kHit);
//
// The clips the tables and the behaviour scripts name themselves ("Audio/按钮点击音",
// "Audio/合成音", ...) stay where they are named.

#include <string_view>

namespace torchfall::game_sounds {

// A blow lands on an enemy or a boss (a fight's exchange, an arrow, a bomb).
inline constexpr std::string_view kHit = "Audio/Hit";
// The player loses life to a blow.
inline constexpr std::string_view kHurt = "Audio/Hurt";
// An enemy is killed.
inline constexpr std::string_view kEnemyDeath = "Audio/EnemyDeath";
// A boss is killed.
inline constexpr std::string_view kBossDeath = "Audio/BossDeath";
// A chest is opened.
inline constexpr std::string_view kChestOpen = "Audio/ChestOpen";
// A healing potion is drunk.
inline constexpr std::string_view kPotionDrink = "Audio/PotionDrink";
// A bag of coins is picked up (it scores, and restores a little life, but is no drink).
inline constexpr std::string_view kCoins = "Audio/Coins";
// A weapon is put on from the weapon panel.
inline constexpr std::string_view kEquip = "Audio/Equip";
// A weapon is smelted into the fire from the weapon panel.
inline constexpr std::string_view kSmelt = "Audio/Smelt";
// A new level opens after its boss fell; it follows the boss's fall by kLevelUpDelay.
inline constexpr std::string_view kLevelUp = "Audio/LevelUp";
inline constexpr float kLevelUpDelay = 0.6f;
// The player dies and the run ends.
inline constexpr std::string_view kGameOver = "Audio/GameOver";
// The fire steps to another level (it burns down a step, or is fed).
inline constexpr std::string_view kFireCrackle = "Audio/FireCrackle";
// Any button of a screen is pressed (and the battle's pause button).
inline constexpr std::string_view kClick = "Audio/Click";
// The music after a run ended, under the game-over view, once the game-over sting has rung.
inline constexpr std::string_view kGameOverMusic = "Audio/BGM";

}  // namespace torchfall::game_sounds
