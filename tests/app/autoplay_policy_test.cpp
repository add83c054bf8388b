// The autoplayer's choices on small boards: what it fights, wears, smelts, merges and uses.

#include "app/autoplay/autoplay_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::autoplay {
namespace {

NodeView Foe(Cell at, Stats stats, NodeKind kind = NodeKind::Enemy) {
  NodeView node;
  node.kind = kind;
  node.anchor = at;
  node.cells = {at};
  node.stats = stats;
  node.hp_max = stats.hp;
  return node;
}

NodeView Weapon(Cell at, Stats stats, std::int32_t quality, Slot slot = Slot::Weapon) {
  NodeView node;
  node.kind = NodeKind::Weapon;
  node.anchor = at;
  node.cells = {at};
  node.stats = stats;
  node.quality = quality;
  node.slot = slot;
  node.merges_by_quality = true;
  return node;
}

NodeView Prop(Cell at, PropUse use, std::int32_t reach = 0, std::int32_t table_id = 3000) {
  NodeView node;
  node.kind = NodeKind::Prop;
  node.anchor = at;
  node.cells = {at};
  node.use = use;
  node.reach = reach;
  node.table_id = table_id;
  return node;
}

// A player of 10 attack, 2 defence and 100 health, at `hp`.
AutoplayView Board(std::int32_t hp, std::vector<NodeView> nodes, std::int32_t fire = 100) {
  AutoplayView view;
  view.screen = Screen::Battle;
  view.columns = 7;
  view.rows = 7;
  view.player.stats = {10, 2, 0, hp};
  view.player.hp_max = 100;
  view.nodes = std::move(nodes);
  view.fire_power = fire;
  return view;
}

Gesture TapAt(Cell cell) { return {GestureKind::Tap, cell, {}, {}, ""}; }
Gesture DragFrom(Cell from, Cell to) { return {GestureKind::Drag, from, to, {}, ""}; }
Gesture PressOn(const char* path) { return {GestureKind::Press, {}, {}, path, ""}; }

struct PolicyCase {
  const char* name;
  AutoplayView view;
  Gesture expected;  // the reason is not compared
};

TEST(AutoplayPolicy, ChoosesTheMoveAPlayerWould) {
  // A slime (3 attack, 12 health) costs one blow back of 1; an ogre (20 attack, 60 health)
  // six blows back of 18: 108, more than the player has.
  const Stats slime{3, 0, 0, 12};
  const Stats ogre{20, 0, 0, 60};
  AutoplayView worn_sword = Board(100, {});
  worn_sword.screen = Screen::WeaponPanel;
  worn_sword.player.worn[0] = {true, {6, 0, 0, 0}, 1};
  AutoplayView better = worn_sword;
  better.panel_weapon = Weapon({2, 0}, {9, 0, 0, 0}, 1);
  AutoplayView worse = worn_sword;
  worse.panel_weapon = Weapon({2, 0}, {3, 0, 0, 0}, 0);
  AutoplayView nothing_worn = Board(100, {});
  nothing_worn.screen = Screen::WeaponPanel;
  nothing_worn.panel_weapon = Weapon({1, 0}, {0, 1, 0, 0}, 0, Slot::Armour);
  AutoplayView title;
  title.screen = Screen::Title;
  AutoplayView over;
  over.screen = Screen::GameOver;
  AutoplayView loading;
  loading.screen = Screen::Other;

  const std::vector<PolicyCase> cases = {
      {"the title: start", title, PressOn(kStartButton)},
      {"the game over: back to the title", over, PressOn(kGameOverButton)},
      {"a loading screen: wait", loading, {}},
      {"the beatable enemy, not the stronger one", Board(100, {Foe({0, 0}, ogre), Foe({4, 0}, slime)}),
       TapAt({4, 0})},
      {"of two beatable enemies the one that costs less",
       Board(100, {Foe({0, 0}, {8, 0, 0, 40}), Foe({1, 0}, {4, 0, 0, 25})}), TapAt({1, 0})},
      {"an enemy beaten in one blow costs nothing, whatever it hits",
       Board(5, {Foe({0, 0}, {4, 0, 0, 30}), Foe({3, 0}, {90, 0, 0, 9})}), TapAt({3, 0})},
      {"defence above the enemy's attack makes it free",
       Board(100, {Foe({0, 0}, {2, 0, 0, 50}), Foe({2, 0}, {12, 0, 0, 11})}), TapAt({0, 0})},
      {"an equal cost goes to the boss, which opens the next level",
       Board(100, {Foe({0, 0}, slime), Foe({5, 0}, slime, NodeKind::Boss)}), TapAt({5, 0})},
      {"a potion when health is low", Board(30, {Foe({0, 0}, slime), Prop({6, 0}, PropUse::Potion)}),
       TapAt({6, 0})},
      {"no potion at full health", Board(100, {Foe({0, 0}, slime), Prop({6, 0}, PropUse::Potion)}),
       TapAt({0, 0})},
      {"a potion when nothing is beatable, even above the low mark",
       Board(80, {Foe({0, 0}, ogre), Prop({6, 0}, PropUse::Potion)}), TapAt({6, 0})},
      {"fuel when the fire is low", Board(100, {Foe({0, 0}, slime), Prop({3, 0}, PropUse::Fuel)}, 20),
       TapAt({3, 0})},
      {"no fuel while the fire burns high", Board(100, {Foe({0, 0}, slime), Prop({3, 0}, PropUse::Fuel)}, 90),
       TapAt({0, 0})},
      {"two weapons of one quality merge",
       Board(100, {Foe({0, 0}, slime), Weapon({1, 0}, {3, 0, 0, 0}, 1), Weapon({4, 0}, {4, 0, 0, 0}, 1)}),
       DragFrom({1, 0}, {4, 0})},
      {"two of the highest quality make nothing",
       Board(100, {Weapon({1, 0}, {30, 0, 0, 0}, 4), Weapon({4, 0}, {40, 0, 0, 0}, 4)}), TapAt({1, 0})},
      {"a weapon on the board is looked at before a fight",
       Board(100, {Foe({0, 0}, slime), Weapon({2, 0}, {3, 0, 0, 0}, 0)}), TapAt({2, 0})},
      {"the weapon panel: a better weapon is worn", better, PressOn(kEquipButton)},
      {"the weapon panel: a worse weapon is smelted", worse, PressOn(kSmeltButton)},
      {"the weapon panel: anything beats an empty slot", nothing_worn, PressOn(kEquipButton)},
      {"an arrow that strikes two enemies in its row",
       Board(100, {Foe({0, 1}, slime), Foe({4, 1}, slime), Prop({2, 1}, PropUse::Arrow, 2)}), TapAt({2, 1})},
      {"an arrow that reaches only one waits for a fight",
       Board(100, {Foe({0, 1}, slime), Foe({6, 1}, slime), Prop({2, 1}, PropUse::Arrow, 2)}), TapAt({0, 1})},
      {"of an arrow and a bomb, the one that strikes more",
       Board(100, {Foe({1, 1}, slime), Foe({3, 1}, slime), Foe({1, 3}, slime), Prop({2, 2}, PropUse::Bomb, 1),
                   Prop({2, 1}, PropUse::Arrow, 1)}),
       TapAt({2, 2})},
      {"a chest before a fight", Board(100, {Foe({0, 0}, slime), Prop({5, 0}, PropUse::Chest)}),
       TapAt({5, 0})},
      {"gems act by themselves", Board(100, {Prop({5, 0}, PropUse::Passive), Foe({0, 0}, slime)}),
       TapAt({0, 0})},
      {"nothing beatable and no help: the cheapest fight anyway",
       Board(10, {Foe({0, 0}, ogre), Foe({1, 0}, {15, 0, 0, 40})}), TapAt({1, 0})},
  };
  for (const PolicyCase& c : cases) {
    Gesture got = NextGesture(c.view);
    got.reason.clear();
    EXPECT_EQ(got.kind, c.expected.kind) << c.name;
    EXPECT_EQ(got.from, c.expected.from) << c.name;
    EXPECT_EQ(got.to, c.expected.to) << c.name;
    EXPECT_EQ(got.path, c.expected.path) << c.name;
  }
}

struct CostCase {
  const char* name;
  Stats player;
  Stats enemy;
  std::int32_t blows;
  std::int64_t taken;
};

TEST(AutoplayPolicy, CountsTheCostOfAFightAsTheExchangeDoes) {
  const std::vector<CostCase> cases = {
      {"one blow: no blow back", {10, 2, 0, 100}, {50, 0, 0, 10}, 1, 0},
      {"three blows, two back", {10, 2, 0, 100}, {7, 0, 0, 25}, 3, 10},
      {"defence above attack takes nothing", {10, 9, 0, 100}, {5, 0, 0, 40}, 4, 0},
      {"magic passes defence", {10, 9, 0, 100}, {5, 0, 3, 40}, 4, 9},
      {"a blow is never below 1", {2, 0, 0, 100}, {1, 50, 0, 3}, 3, 2},
      {"the player's magic adds to its blow", {4, 0, 6, 100}, {1, 4, 0, 12}, 2, 1},
      {"huge health does not overflow",
       {1, 0, 0, 100},
       {2147483647, 0, 0, 2147483647},
       2147483647,
       std::int64_t{2147483646} * 2147483647},
  };
  for (const CostCase& c : cases) {
    const FightCost cost = CostOfFight(c.player, c.enemy);
    EXPECT_EQ(cost.blows, c.blows) << c.name;
    EXPECT_EQ(cost.damage_taken, c.taken) << c.name;
  }
}

}  // namespace
}  // namespace app::autoplay
