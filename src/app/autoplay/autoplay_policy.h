#pragma once
// The autoplayer's choice of move: a pure function from what the screen shows (a plain copy of
// the board, the player and the fire, no game objects) to the next gesture a finger would make.
// The driver reads the view from the running game and delivers the gesture through the touch
// path; tests build small views by hand.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app::autoplay {

struct Cell {
  std::int32_t column = 0;
  std::int32_t row = 0;

  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class NodeKind : std::uint8_t { Enemy, Boss, Weapon, Prop };

// What tapping a prop does, as the autoplayer understands it (read from the row's scripts).
enum class PropUse : std::uint8_t { Other, Chest, Potion, Fuel, Arrow, Bomb, Crown, Coin, Passive };

// The three equipment slots, in the order of the game's weapon types.
enum class Slot : std::uint8_t { Weapon, Armour, Ring };
inline constexpr std::size_t kSlotCount = 3;

// Attack, defence, magic and health of a fighter or of a weapon's bonus.
struct Stats {
  std::int32_t atk = 0;
  std::int32_t def = 0;
  std::int32_t mag = 0;
  std::int32_t hp = 0;

  friend bool operator==(const Stats&, const Stats&) = default;
};

struct NodeView {
  std::int32_t table_id = 0;
  NodeKind kind = NodeKind::Enemy;
  Cell anchor;
  // Every cell it covers (the anchor among them).
  std::vector<Cell> cells;
  // An enemy's or boss's current stats (hp its health now) and its most health; a weapon's bonus.
  Stats stats;
  std::int32_t hp_max = 0;
  // A weapon: its quality (0 the lowest), its slot and whether two of one quality merge.
  std::int32_t quality = 0;
  Slot slot = Slot::Weapon;
  bool merges_by_quality = false;
  // A prop: what it does, and for arrows and bombs how far it reaches (a bomb's with the
  // player's bomb range added).
  PropUse use = PropUse::Other;
  std::int32_t reach = 0;
  // Table ids this node makes something with when dragged onto them.
  std::vector<std::int32_t> merges_onto;
};

struct WornView {
  bool worn = false;
  Stats stats;
  std::int32_t quality = 0;
};

struct PlayerView {
  Stats stats;  // hp: health now
  std::int32_t hp_max = 0;
  std::array<WornView, kSlotCount> worn{};
};

enum class Screen : std::uint8_t {
  Title,        // the title's buttons take taps
  Battle,       // the board takes gestures
  WeaponPanel,  // the weapon panel is open over the board
  GameOver,     // the statistics of an ended battle
  Other,        // loading, a fade, a page the autoplayer does not use
};

struct AutoplayView {
  Screen screen = Screen::Other;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::vector<NodeView> nodes;
  PlayerView player;
  std::int32_t fire_power = 0;  // 0 to 100
  // With the weapon panel open: the weapon it compares (the node last tapped).
  std::optional<NodeView> panel_weapon;
};

enum class GestureKind : std::uint8_t { Tap, Drag, Press, Wait };

struct Gesture {
  GestureKind kind = GestureKind::Wait;
  Cell from;
  Cell to;             // a drag's end
  std::string path;    // a press: the UI object
  std::string reason;  // one word for the report: "fight", "equip", "smelt", ...

  friend bool operator==(const Gesture&, const Gesture&) = default;
};

// The UI objects the policy presses.
inline constexpr const char* kStartButton = "StartView/Buttons/开始游戏";
inline constexpr const char* kGameOverButton = "GameOverView/GameOverButton";
inline constexpr const char* kEquipButton = "EquipButton";
inline constexpr const char* kSmeltButton = "UseButton";

// Below this share of the most health the player drinks a potion when there is one.
inline constexpr double kLowHealthShare = 0.45;
// Below this fire power the player adds fuel when there is some.
inline constexpr std::int32_t kLowFirePower = 40;

// One exchange after another against an enemy, the player striking first: how many blows the
// player needs and the health it loses before the last one.
struct FightCost {
  std::int32_t blows = 0;
  std::int64_t damage_taken = 0;
  [[nodiscard]] bool Beatable(std::int32_t player_hp) const { return damage_taken < player_hp; }
};
[[nodiscard]] FightCost CostOfFight(const Stats& player, const Stats& enemy);

// How much better `candidate` is than what is worn in its slot (positive: equip it).
[[nodiscard]] double WeaponGain(const NodeView& candidate, const PlayerView& player);

// The enemies or bosses an arrow or a bomb at `prop` strikes.
[[nodiscard]] std::int32_t EnemiesInReach(const AutoplayView& view, const NodeView& prop);

// The next gesture: on the title, start; in the weapon panel, equip a better weapon or smelt a
// worse one; on the board, in order: a potion when health is low, fuel when the fire is low, a
// merge of two equal weapons, a weapon to compare, an arrow or bomb that strikes several, a
// chest or coins, the beatable enemy that costs least, and when none is beatable a potion,
// then the enemy that costs least anyway. Wait when nothing can be done.
[[nodiscard]] Gesture NextGesture(const AutoplayView& view);

}  // namespace app::autoplay
