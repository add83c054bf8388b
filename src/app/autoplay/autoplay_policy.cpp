/*
 * Picks one gesture for the screen shown, on the battle board by trying a fixed list of moves and
 * returning at the first that applies, so the order of those steps is the strategy. The helpers
 * scan the nodes of one read-only view and give back an empty optional or a null pointer when they
 * have no move, which sends control on to the next step. Fights are compared by their estimated
 * health loss, weapons by one weighted sum. Nothing is remembered between calls, so equal views
 * yield equal gestures.
 */
#include "app/autoplay/autoplay_policy.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace app::autoplay {
namespace {

// The highest quality: two of it make nothing more.
constexpr std::int32_t kTopQuality = 4;
// How the autoplayer weighs a weapon's stats against each other: defence saves health on every
// blow taken, health is the cheapest.
constexpr double kAtkWeight = 1.0;
// Two points of defence count 3.0, as much as three of attack.
constexpr double kDefWeight = 1.5;
constexpr double kMagWeight = 1.0;
// Five points of health weigh as much as one of attack.
constexpr double kHpWeight = 0.2;

// These three fill Gesture by position, so their values must follow its field order: kind, from,
// to, path, reason.
Gesture Tap(Cell cell, const char* reason) { return {GestureKind::Tap, cell, {}, {}, reason}; }
Gesture Press(const char* path, const char* reason) { return {GestureKind::Press, {}, {}, path, reason}; }
Gesture Drag(Cell from, Cell to, const char* reason) { return {GestureKind::Drag, from, to, {}, reason}; }

bool IsFoe(const NodeView& node) { return node.kind == NodeKind::Enemy || node.kind == NodeKind::Boss; }

// The result points into `view.nodes`, so it must not outlive the view; null when no prop has this
// use.
const NodeView* FirstProp(const AutoplayView& view, PropUse use) {
  for (const NodeView& node : view.nodes) {
    if (node.kind == NodeKind::Prop && node.use == use) {
      return &node;
    }
  }
  return nullptr;
}

double Worth(const Stats& stats) {
  return kAtkWeight * stats.atk + kDefWeight * stats.def + kMagWeight * stats.mag + kHpWeight * stats.hp;
}

// Qualities 2, 3, 2 give a drag from the first weapon onto the third: the earliest weapon with a
// partner wins, and the later of the two is the target.
std::optional<Gesture> MergeWeapons(const AutoplayView& view) {
  for (std::size_t i = 0; i < view.nodes.size(); ++i) {
    const NodeView& a = view.nodes[i];
    if (a.kind != NodeKind::Weapon || !a.merges_by_quality || a.quality >= kTopQuality) {
      continue;
    }
    for (std::size_t j = i + 1; j < view.nodes.size(); ++j) {
      const NodeView& b = view.nodes[j];
      if (b.kind == NodeKind::Weapon && b.merges_by_quality && b.quality == a.quality) {
        return Drag(a.anchor, b.anchor, "merge");
      }
    }
  }
  return std::nullopt;
}

// Two props of one kind that make a better one (two small potions, two bundles of arrows).
std::optional<Gesture> MergeProps(const AutoplayView& view) {
  for (std::size_t i = 0; i < view.nodes.size(); ++i) {
    const NodeView& a = view.nodes[i];
    // A prop counts only when its own table id is among those it merges onto; one that combines
    // only with a different prop is passed over.
    if (a.kind != NodeKind::Prop || std::ranges::find(a.merges_onto, a.table_id) == a.merges_onto.end()) {
      continue;
    }
    for (std::size_t j = i + 1; j < view.nodes.size(); ++j) {
      if (view.nodes[j].kind == NodeKind::Prop && view.nodes[j].table_id == a.table_id) {
        return Drag(a.anchor, view.nodes[j].anchor, "merge-props");
      }
    }
  }
  return std::nullopt;
}

// The arrow or bomb that strikes the most enemies, when it strikes at least `least`.
std::optional<Gesture> StrikeMost(const AutoplayView& view, std::int32_t least) {
  const NodeView* best = nullptr;
  // Starting one below `least` makes the strict comparison serve as the threshold too: with
  // `least` 2, the first prop striking 2 is taken and a later one that also strikes 2 does not
  // displace it.
  std::int32_t most = least - 1;
  for (const NodeView& node : view.nodes) {
    if (node.kind != NodeKind::Prop || (node.use != PropUse::Arrow && node.use != PropUse::Bomb)) {
      continue;
    }
    const std::int32_t struck = EnemiesInReach(view, node);
    if (struck > most) {
      most = struck;
      best = &node;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  return Tap(best->anchor, best->use == PropUse::Arrow ? "arrow" : "bomb");
}

// A null `foe` means that no foe qualified, and `cost` then says nothing.
struct FoeChoice {
  const NodeView* foe = nullptr;
  FightCost cost;
};

// The foe whose fight costs the least health (then the fewest blows, then a boss first, as it
// opens the next level), among the beatable ones or, with `beatable_only` false, among all.
FoeChoice CheapestFoe(const AutoplayView& view, bool beatable_only) {
  FoeChoice choice;
  for (const NodeView& node : view.nodes) {
    if (!IsFoe(node)) {
      continue;
    }
    const FightCost cost = CostOfFight(view.player.stats, node.stats);
    if (beatable_only && !cost.Beatable(view.player.stats.hp)) {
      continue;
    }
    const auto rank = [](const FightCost& c, const NodeView& n) {
      return std::tuple(c.damage_taken, c.blows, n.kind == NodeKind::Boss ? 0 : 1);
    };
    // The null test has to come first: the default cost of 0 blows and 0 damage would outrank
    // every real fight. On a full tie the earlier node stays.
    if (choice.foe == nullptr || rank(cost, node) < rank(choice.cost, *choice.foe)) {
      choice = {&node, cost};
    }
  }
  return choice;
}

}  // namespace

FightCost CostOfFight(const Stats& player, const Stats& enemy) {
  // The formula of the exchange: the attacker's attack above the defence, plus its magic; the
  // player's blow is never below 1, the enemy's never below 0.
  const std::int64_t dealt =
      std::max<std::int64_t>(1, std::max<std::int64_t>(0, std::int64_t{player.atk} - enemy.def) + player.mag);
  const std::int64_t taken =
      std::max<std::int64_t>(0, std::max<std::int64_t>(0, std::int64_t{enemy.atk} - player.def) + enemy.mag);
  // Health of 0 or less counts as 1, so there is at least one blow and the damage below is never
  // negative.
  const std::int64_t health = std::max<std::int64_t>(1, enemy.hp);
  // Rounds up: attack 5 and magic 2 against defence 3 deal 4, so 10 health takes (10 + 3) / 4 = 3
  // blows.
  const std::int64_t blows = (health + dealt - 1) / dealt;
  FightCost cost;
  cost.blows =
      static_cast<std::int32_t>(std::min<std::int64_t>(blows, std::numeric_limits<std::int32_t>::max()));
  // The enemy does not answer the last blow: 3 blows at 3 health per answer cost 6, which a player
  // with 7 health survives and one with 6 does not.
  cost.damage_taken = (blows - 1) * taken;
  return cost;
}

// An empty slot is worth 0. A candidate with attack 4 and defence 2 is worth 7.0, so over a worn
// weapon with attack 6 it gains 1.0.
double WeaponGain(const NodeView& candidate, const PlayerView& player) {
  const WornView& worn = player.worn.at(static_cast<std::size_t>(candidate.slot));
  const double now = worn.worn ? Worth(worn.stats) : 0.0;
  return Worth(candidate.stats) - now;
}

std::int32_t EnemiesInReach(const AutoplayView& view, const NodeView& prop) {
  std::int32_t struck = 0;
  for (const NodeView& node : view.nodes) {
    if (!IsFoe(node)) {
      continue;
    }
    // A foe covering several cells counts once, however many of them are hit. Distances run from
    // the prop's anchor alone.
    const bool hit = std::ranges::any_of(node.cells, [&](const Cell& cell) {
      const std::int32_t dc = std::abs(cell.column - prop.anchor.column);
      const std::int32_t dr = std::abs(cell.row - prop.anchor.row);
      if (prop.use == PropUse::Bomb) {
        return dc <= prop.reach && dr <= prop.reach;
      }
      // Arrows reach along the anchor's row and column, bombs over a full square: with reach 1
      // that is 5 cells against 9.
      return (dc == 0 && dr <= prop.reach) || (dr == 0 && dc <= prop.reach);
    });
    struck += hit ? 1 : 0;
  }
  return struck;
}

Gesture NextGesture(const AutoplayView& view) {
  switch (view.screen) {
    case Screen::Title:
      return Press(kStartButton, "start");
    case Screen::GameOver:
      return Press(kGameOverButton, "title");
    case Screen::WeaponPanel:
      // A gain of exactly 0 is not enough, so an equal weapon is smelted.
      if (view.panel_weapon && WeaponGain(*view.panel_weapon, view.player) > 0) {
        return Press(kEquipButton, "equip");
      }
      return Press(kSmeltButton, "smelt");
    case Screen::Other:
      return {};
    case Screen::Battle:
      break;
  }
  const PlayerView& player = view.player;
  // With 100 as the most health, 44 is low and 45 is not.
  const bool low = player.stats.hp < kLowHealthShare * player.hp_max;
  if (const NodeView* potion = FirstProp(view, PropUse::Potion); low && potion != nullptr) {
    return Tap(potion->anchor, "potion");
  }
  if (const NodeView* fuel = FirstProp(view, PropUse::Fuel);
      view.fire_power < kLowFirePower && fuel != nullptr) {
    return Tap(fuel->anchor, "fuel");
  }
  if (std::optional<Gesture> merge = MergeWeapons(view)) {
    return *merge;
  }
  // Any weapon still here has no partner to merge with. Nothing below runs until the board holds
  // no weapon.
  for (const NodeView& node : view.nodes) {
    if (node.kind == NodeKind::Weapon) {
      return Tap(node.anchor, "weapon");
    }
  }
  if (std::optional<Gesture> strike = StrikeMost(view, 2)) {
    return *strike;
  }
  for (const NodeView& node : view.nodes) {
    if (node.kind == NodeKind::Prop && (node.use == PropUse::Chest || node.use == PropUse::Coin)) {
      return Tap(node.anchor, node.use == PropUse::Chest ? "chest" : "coins");
    }
  }
  // Being low at this point means the board has no potion, since one would have been drunk above;
  // prop merges then wait and the fights are weighed at once.
  if (!low) {
    if (std::optional<Gesture> merge = MergeProps(view)) {
      return *merge;
    }
  }
  if (const FoeChoice choice = CheapestFoe(view, true); choice.foe != nullptr) {
    return Tap(choice.foe->anchor, "fight");
  }
  // No foe is beatable here, so a potion is drunk at any health short of full, not just when low.
  if (const NodeView* potion = FirstProp(view, PropUse::Potion);
      potion != nullptr && player.stats.hp < player.hp_max) {
    return Tap(potion->anchor, "potion");
  }
  // The threshold drops to 1: a single foe struck is now worth the prop.
  if (std::optional<Gesture> strike = StrikeMost(view, 1)) {
    return *strike;
  }
  if (const FoeChoice choice = CheapestFoe(view, false); choice.foe != nullptr) {
    return Tap(choice.foe->anchor, "fight");
  }
  // No foe at all: props that pass the round (the crown) or anything tappable keeps it moving.
  for (const NodeView& node : view.nodes) {
    // Potions at full health and fuel with the fire high enough, both held back above, can be
    // spent here.
    if (node.kind == NodeKind::Prop && node.use != PropUse::Passive) {
      return Tap(node.anchor, "prop");
    }
  }
  // A default Gesture is a Wait.
  return {};
}

}  // namespace app::autoplay
