// The node views on the game's own node resources: they find their parts by name, show the
// row's values, play "Hit" on a blow and "Death" with a burst, and tween the dark-state outline.

#include "game/nodes/views/node_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/input/collider2d.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/text/text_mesh.h"
#include "engine/time/frame_loop.h"
#include "game/core/res_mgr.h"
#include "game/nodes/prop_ai.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/views/enemy_base_ui.h"
#include "game/nodes/views/item_base_ui.h"
#include "game/nodes/views/weapon_node_ai.h"
#include "game/nodes/weapon_ai.h"

using namespace torchfall;

namespace {

// Shared set-up for the tests below: a headless world over the real asset folder, so nodes are
// built from the same resources the game loads. Members are built in declaration order and torn
// down in reverse, so the loop can take the world by reference, and the constructor body runs once
// the world and the platform both exist.
class NodeViews : public ::testing::Test {
 protected:
  NodeViews() {
    // The run needs TORCHFALL_SOURCE_DIR in its environment, naming the directory that holds
    // assets. The root is set here, before a test body loads its first resource.
    engine::Paths::SetAssetRoot(std::filesystem::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
    world.Service<engine::PlatformService>().Attach(&platform);
  }

  // Loads a node resource and wakes it with the given row but no shape container. A test that
  // needs a shape of several cells therefore calls LoadIns and OnAwake itself, as the boss tests
  // do.
  template <class Node>
  Node* Spawn(const std::string& resource, const NodeRowData& row) {
    auto* node = ResMgr::GetInstance()->LoadIns<Node>(resource);
    // ASSERT_NE returns without a value and so can't be used in a function that returns a pointer.
    // The failure is recorded here, null goes back, and callers assert on the result before they
    // use it.
    EXPECT_NE(node, nullptr) << resource;
    if (node != nullptr) {
      node->OnAwake(nullptr, row);
    }
    return node;
  }

  // Loads through the same manager as the nodes. Tests compare the result with the sprite a view
  // holds, so two loads of one path have to compare equal.
  static engine::SpritePtr Sprite(const std::string& path) {
    return ResMgr::GetInstance()->Load<engine::Sprite>(path);
  }

  // Comes first so that the decoder is installed before the world exists and before any picture is
  // loaded.
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
};

// Base row that the tests copy and alter: attack 8, defence 2 and 30 of 30 HP, with magic, star
// level and shape left at their defaults. Blow sizes in later tests are picked against those 30
// HP, so changing them here changes which blows kill.
EnemyData Enemy() {
  EnemyData row;
  row.EnemyName = "史莱姆";
  row.Node_Type = NodeType::Enemy;
  row.Atk = 8;
  row.Def = 2;
  row.HpMax = 30;
  row.Hp = 30;
  // Folder and file name are kept apart and joined as they stand: "Sprite/Enemy/" and "Slime" give
  // the "Sprite/Enemy/Slime" that AnEnemyShowsItsRow expects, so the closing slash matters.
  row.LoadPath = "Sprite/Enemy/";
  row.ImageName = "Slime";
  row.DeathEffectLoad = "Effect/";
  row.DeathEffectName = "DeathEffect";
  return row;
}

TEST_F(NodeViews, EachViewFindsEveryPartItsResourceNames) {
  struct Part {
    const char* name;
    // A closure, because the parts have different types and some are reached through a wrapper;
    // each check boils down to one bool. The closures read the view pointers by reference, so
    // those must be known to be non-null before the table is walked.
    std::function<bool()> found;
  };
  auto* enemy = Spawn<SoldierAi>("Node/EnemyNode", Enemy());
  auto* weapon = Spawn<WeaponAi>("Node/WeaponNode", WeaponData{});
  auto* prop = Spawn<PropAi>("Node/PropNode", PropData{});
  ASSERT_TRUE(enemy != nullptr && weapon != nullptr && prop != nullptr);
  const EnemyBaseUi* e = enemy->GetComponent<EnemyBaseUi>();
  const WeaponBaseUi* w = weapon->GetComponent<WeaponBaseUi>();
  const PropBaseUi* p = prop->GetComponent<PropBaseUi>();
  ASSERT_TRUE(e != nullptr && w != nullptr && p != nullptr) << "every node resource carries its view";
  const std::vector<Part> parts = {
      {"enemy EnemyTap", [&] { return bool(e->l_TapFinger); }},
      {"enemy EnemyHoldTap", [&] { return bool(e->l_HoldFinger); }},
      {"enemy EnemyDragTap", [&] { return bool(e->l_DragFinger); }},
      {"enemy CenterPoint", [&] { return bool(e->CenterPoint); }},
      {"enemy EnemyBaseSprite", [&] { return e->enemybasesprite_spriterenderer.Renderer() != nullptr; }},
      {"enemy AtkSprite", [&] { return bool(e->atk_sprite); }},
      {"enemy DefSprite", [&] { return bool(e->def_sprite); }},
      {"enemy HpSprite", [&] { return bool(e->hp_sprite); }},
      {"enemy StarSprite", [&] { return bool(e->Star_sprite); }},
      {"enemy star text", [&] { return bool(e->StarText); }},
      {"enemy attack text", [&] { return bool(e->AtkText); }},
      {"enemy defence text", [&] { return bool(e->DefText); }},
      {"enemy HP text", [&] { return bool(e->HpText); }},
      {"enemy name text", [&] { return bool(e->NameText); }},
      {"enemy animator", [&] { return bool(e->l_Animator); }},
      {"enemy WorldCanvas", [&] { return bool(e->WorldCanvas); }},
      {"enemy AttributeParent", [&] { return bool(e->AttributeParent); }},
      {"weapon EnemyTap", [&] { return bool(w->l_TapFinger); }},
      {"weapon CenterPoint", [&] { return bool(w->CenterPoint); }},
      {"weapon EnemyBase", [&] { return bool(w->enemybase_spriterenderer); }},
      {"weapon StarSprite", [&] { return bool(w->l_QuiltStar); }},
      {"weapon StarSpriteTwo", [&] { return bool(w->l_StarLevel); }},
      {"weapon StarTwoText", [&] { return bool(w->l_StarLevelText); }},
      {"weapon name text", [&] { return bool(w->NameText); }},
      {"weapon animator", [&] { return bool(w->l_Animator); }},
      {"prop EnemyDragTap", [&] { return bool(p->l_DragFinger); }},
      {"prop EnemyBase", [&] { return bool(p->enemybase_spriterenderer); }},
      {"prop StarSprite", [&] { return bool(p->l_QuiltStar); }},
      {"prop name text", [&] { return bool(p->NameText); }},
      {"prop animator", [&] { return bool(p->l_Animator); }},
  };
  for (const Part& part : parts) {
    // EXPECT rather than ASSERT, so one run names every part that is missing instead of stopping
    // at the first.
    EXPECT_TRUE(part.found()) << part.name;
  }
}

TEST_F(NodeViews, ViewsOnObjectsWithoutTheirPartsLeaveThemEmpty) {
  // Both components sit on empty objects, so a lookup by name finds nothing. The test passes only
  // if start-up and display cope with absent parts.
  auto* enemy = engine::GameObject::Create("Bare")->AddComponent<EnemyBaseUi>();
  auto* slot = engine::GameObject::Create("Slot")->AddComponent<WeaponNodeAi>();
  // No frame runs in this test, so the enemy view's start is called by hand.
  enemy->OnStart();
  WeaponData sword;
  sword.LevelLv = 3;
  ShowWeaponSlot(*slot, sword);  // a slot with no parts takes the weapon and shows nothing
  EXPECT_FALSE(enemy->enemybasesprite_spriterenderer);
  EXPECT_FALSE(enemy->NameText);
  EXPECT_TRUE(enemy->l_Animator == nullptr);
  // The test neither starts the slot nor runs a frame, so it must have been started by being added
  // or by being shown a weapon.
  EXPECT_TRUE(slot->IsStarted());
  EXPECT_FALSE(slot->m_WeaponNameText);
}

// Checks the figures straight after the node wakes, with no frame in between. In the second case
// attack 8 and magic 3 give the figure "3" and the magic icon, so magic replaces attack and isn't
// added to it.
TEST_F(NodeViews, AnEnemyShowsItsRow) {
  struct Case {
    const char* name;
    std::int32_t atk, mag, star;
    const char* figure;
    const char* icon;
  };
  const std::vector<Case> cases = {
      {"plain attack", 8, 0, 0, "8", "Sprite/攻击"},
      {"magic shows in place of attack", 8, 3, 0, "3", "Sprite/法术攻击"},
      {"a starred enemy shows its star", 5, 0, 4, "5", "Sprite/攻击"},
  };
  for (const Case& c : cases) {
    EnemyData row = Enemy();
    row.Atk = c.atk;
    row.Mag = c.mag;
    row.SynthesisStarLevel = c.star;
    auto* enemy = Spawn<SoldierAi>("Node/EnemyNode", row);
    ASSERT_NE(enemy, nullptr);
    const EnemyBaseUi& view = *enemy->GetComponent<EnemyBaseUi>();
    EXPECT_EQ(view.AtkText.GetText(), c.figure) << c.name;
    EXPECT_EQ(view.atk_sprite.GetSprite(), Sprite(c.icon)) << c.name;
    EXPECT_EQ(view.DefText.GetText(), "2") << c.name;
    EXPECT_EQ(view.HpText.GetText(), "30") << c.name;
    EXPECT_EQ(view.NameText.GetText(), "史莱姆") << c.name;
    EXPECT_EQ(view.Star_sprite.IsShown(), c.star != 0) << c.name;
    EXPECT_EQ(view.StarText.IsShown(), c.star != 0) << c.name;
    // With star level 0 the text is hidden and its content is left open, so the figure is compared
    // only when it shows.
    if (c.star != 0) {
      EXPECT_EQ(view.StarText.GetText(), std::to_string(c.star)) << c.name;
    }
    EXPECT_EQ(view.enemybasesprite_spriterenderer.GetSprite(), Sprite("Sprite/Enemy/Slime")) << c.name;
    EXPECT_FALSE(view.BossFrame.IsShown()) << c.name;
    // No frame runs between the change and the check, so the setter itself has to refresh the
    // text.
    enemy->SetCurHP(7);
    EXPECT_EQ(view.HpText.GetText(), "7") << c.name << ": a stat change redraws";
  }
}

// Compares a boss on a two by two shape with a plain enemy made from the same resource.
TEST_F(NodeViews, ABossWearsItsFrameAndItsShapeIsLaidOutBigger) {
  NodeDataContainer shapes;
  NodeData square;
  square.NodeId = 4;
  square.NodePos = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  // The key has to equal the row's NodeID below, as that is how the boss's shape is found.
  shapes.dataDic.Add(4, square);
  EnemyData row = Enemy();
  row.Node_Type = NodeType::Boss;
  row.NodeID = 4;
  // Not made by Spawn, which would wake it without the shape container.
  auto* boss = ResMgr::GetInstance()->LoadIns<SoldierAi>("Node/EnemyNode");
  auto* enemy = Spawn<SoldierAi>("Node/EnemyNode", Enemy());
  ASSERT_TRUE(boss != nullptr && enemy != nullptr);
  boss->OnAwake(&shapes, row);
  const EnemyBaseUi& big = *boss->GetComponent<EnemyBaseUi>();
  const EnemyBaseUi& small = *enemy->GetComponent<EnemyBaseUi>();
  EXPECT_TRUE(big.BossFrame.IsShown());
  EXPECT_TRUE(big.NameText.IsShown()) << "a boss has room for its name";
  const auto drawn = [](const EnemyBaseUi& view) {
    return view.enemybasesprite_spriterenderer.Renderer()->WorldSize().x;
  };
  // The shape is two cells wide, so about twice the plain width is expected; 1.8 leaves some slack
  // yet still fails a picture sized for one cell.
  EXPECT_GT(drawn(big), 1.8f * drawn(small)) << "the boss's picture covers its four cells";
  const engine::Vector3 middle = big.enemybasesprite_spriterenderer.GetTransform()->GetLocalPosition();
  // The shape's columns 0 and 1 average 0.5, so a middle at 0.64 goes with cells 1.28 apart. A
  // picture left on the anchor cell would give 0.
  EXPECT_NEAR(middle.x, 0.64f, 1e-4) << "centred on the shape, not on the anchor cell";
}

TEST_F(NodeViews, WeaponsAndPropsShowTheirColourNameAndLevel) {
  WeaponData axe;
  axe.WeaponName = "战斧";
  axe.Quality = WeaponQuality::史诗;
  axe.LevelLv = 2;
  axe.LoadPath = "Sprite/Weapon/";
  axe.ImageName = "Axe";
  PropData chest;
  chest.Name = "木宝箱";
  chest.SynthesisStarLevel = 3;
  chest.LoadPath = "Sprite/Prop/";
  chest.ImageName = "Chest";
  auto* weapon = Spawn<WeaponAi>("Node/WeaponNode", axe);
  auto* prop = Spawn<PropAi>("Node/PropNode", chest);
  ASSERT_TRUE(weapon != nullptr && prop != nullptr);
  const WeaponBaseUi& w = *weapon->GetComponent<WeaponBaseUi>();
  const PropBaseUi& p = *prop->GetComponent<PropBaseUi>();
  struct Case {
    const char* name;
    // Held as the base type that weapon and prop views share, so one loop checks both. The nodes
    // stay alive for the whole test, which keeps these references valid.
    const ItemBaseUi& view;
    const char* text;
    engine::Color star;
    const char* picture;
  };
  const std::vector<Case> cases = {
      {"an epic weapon", w, "战斧", {1, 0, 1, 1}, "Sprite/Weapon/Axe"},
      {"a prop of star level 3", p, "木宝箱", {1, 0, 1, 1}, "Sprite/Prop/Chest"},
  };
  // The weapon gets its star colour from its quality and the prop from its star level, and the two
  // chosen values lead to the same colour.
  for (const Case& c : cases) {
    EXPECT_EQ(c.view.NameText.GetText(), c.text) << c.name;
    EXPECT_EQ(c.view.l_QuiltStar.GetColor(), c.star) << c.name;
    EXPECT_EQ(c.view.enemybase_spriterenderer.GetSprite(), Sprite(c.picture)) << c.name;
  }
  EXPECT_EQ(w.l_StarLevelText.GetText(), "2");
}

// Badge and figure must show or hide together. Level 12 covers a figure of two digits.
TEST_F(NodeViews, OnlyAWeaponWithALevelWearsTheLevelBadge) {
  struct Case {
    const char* name;
    std::int32_t level;
    bool badge;
  };
  const std::vector<Case> cases = {
      {"level 0, as every weapon of the first levels", 0, false},
      {"level 1", 1, true},
      {"level 12", 12, true},
  };
  for (const Case& c : cases) {
    WeaponData sword;
    sword.WeaponName = "铁剑";
    sword.LevelLv = c.level;
    auto* weapon = Spawn<WeaponAi>("Node/WeaponNode", sword);
    ASSERT_NE(weapon, nullptr) << c.name;
    const WeaponBaseUi& view = *weapon->GetComponent<WeaponBaseUi>();
    EXPECT_EQ(view.l_StarLevel.IsShown(), c.badge) << c.name << ": the badge";
    EXPECT_EQ(view.l_StarLevelText.IsShown(), c.badge) << c.name << ": its figure";
    if (c.badge) {
      EXPECT_EQ(view.l_StarLevelText.GetText(), std::to_string(c.level)) << c.name;
    }
  }
}

// A prop's star tells its star level; at level 0 (every prop of the shipped tables) it would be
// a grey dot in the corner that means nothing, so none is drawn.
TEST_F(NodeViews, APropDrawsItsStarOnlyWhenItHasAStarLevel) {
  // The check reads the finished draw list, so the scene needs a main camera; it stands back on
  // the z axis, facing the prop at the origin.
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->transform()->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(8.6f);
  camera->SetIsMain(true);
  struct Case {
    const char* name;
    std::int32_t level;
    bool star;
  };
  const std::vector<Case> cases = {{"level 0", 0, false}, {"level 2", 2, true}};
  for (const Case& c : cases) {
    PropData potion;
    potion.Name = "小治疗药水";
    potion.SynthesisStarLevel = c.level;
    potion.LoadPath = "Sprite/Prop/";
    potion.ImageName = "PotionRed";
    auto* prop = Spawn<PropAi>("Node/PropNode", potion);
    ASSERT_NE(prop, nullptr) << c.name;
    loop.RunFrame(1.0f / 60);
    const engine::SpritePtr star = prop->GetComponent<PropBaseUi>()->l_QuiltStar.GetSprite();
    // The star keeps its sprite at level 0 too, so having a sprite says nothing about being drawn.
    // The sprite serves here only to identify the star's quad.
    ASSERT_TRUE(star && star->texture) << c.name;
    engine::DrawList list;
    world.Service<engine::RenderService>().BuildFrame(list);
    // Looks for a visible quad with the star's texture. A star that is disabled and one that is
    // fully transparent both count as not drawn. The match holds only while nothing else in view
    // uses that texture.
    const bool drawn =
        std::any_of(list.Quads().begin(), list.Quads().end(), [&star](const engine::DrawQuad& quad) {
          return quad.texture == star->texture && quad.tint.a > 0.01f;
        });
    EXPECT_EQ(drawn, c.star) << c.name;
    // Removed at once, so a star from this case can't be found in the next case's draw list,
    // whatever order the cases are in.
    engine::DestroyImmediate(prop->gameObject());
  }
}

// With 30 HP a blow of 10 leaves the enemy alive and one of 30 kills it. The animator state is
// read right after the blow, before time moves on.
TEST_F(NodeViews, ABlowPlaysHitAndADeathFadesWithABurstBesideTheNode) {
  struct Case {
    const char* name;
    std::int32_t blow;
    const char* state;
    bool burst;
  };
  const std::vector<Case> cases = {
      {"a blow it survives", 10, "Hit", false},
      {"a killing blow", 30, "Death", true},
  };
  for (const Case& c : cases) {
    // A fresh board per case, so the search below can't pick up a burst left by an earlier one.
    engine::GameObject* board = engine::GameObject::Create("Board");
    auto* enemy = Spawn<SoldierAi>("Node/EnemyNode", Enemy());
    ASSERT_NE(enemy, nullptr);
    // Has to come before the blow, because the burst is expected under the parent the enemy has
    // when it dies.
    enemy->transform()->SetParent(board->transform(), false);
    AtkAttributeData blow;
    blow.Atk = c.blow;
    (void)enemy->AtkCompute(blow, {}, false);
    const EnemyBaseUi& view = *enemy->GetComponent<EnemyBaseUi>();
    ASSERT_TRUE(view.l_Animator) << c.name;
    EXPECT_EQ(view.l_Animator->GetCurrentStateName(), c.state) << c.name;
    // The search also reaches into the enemy itself, hence the parent check that follows: a burst
    // counts only when it hangs directly on the board, as a sibling of the enemy.
    const auto bursts = board->GetComponentsInChildren<engine::ParticleSystem>(true);
    const bool burst_beside =
        !bursts.empty() && bursts.front()->transform()->GetParent() == board->transform();
    EXPECT_EQ(burst_beside, c.burst) << c.name;
    if (c.burst) {
      EXPECT_GT(bursts.front()->ParticleCount(), 0U) << c.name << ": the burst plays";
      // The view is read again after this, so a dying node has to outlive these 0.3 seconds.
      loop.Advance(0.3f);
      EXPECT_LT(view.GetColor().a, 0.9f) << c.name << ": the dying enemy fades";
    }
  }
}

// A merged weapon's name read over the merge's burst and over the name of what the merge drops
// into its cell: a dying node's texts are gone while its figure still fades.
TEST_F(NodeViews, ADyingNodesNameIsGoneBeforeItsFigure) {
  WeaponData sword;
  sword.WeaponName = "铁剑";
  struct Case {
    const char* name;
    // A function rather than a ready node, so each node is made when its case begins and has not
    // aged during the case before.
    std::function<NodeAi*()> spawn;
    // Picks out the figure and the name, which sit in differently named members of the two views.
    // The copies still refer to the live parts, so they show the fade as it goes on.
    std::function<std::pair<ViewPicture, ViewText>(NodeAi&)> parts;
  };
  const std::vector<Case> cases = {
      {"a weapon merged away", [&] { return Spawn<WeaponAi>("Node/WeaponNode", sword); },
       [](NodeAi& node) {
         const auto& view = *node.GetComponent<WeaponBaseUi>();
         return std::pair{view.enemybase_spriterenderer, view.NameText};
       }},
      {"an enemy killed", [&] { return Spawn<SoldierAi>("Node/EnemyNode", Enemy()); },
       [](NodeAi& node) {
         const auto& view = *node.GetComponent<EnemyBaseUi>();
         return std::pair{view.enemybasesprite_spriterenderer, view.NameText};
       }},
  };
  // The alpha the name's mesh draws its glyphs with (the merge screen's picture check sees
  // what it draws).
  const auto name_alpha = [](const ViewText& name) {
    // A switched-off mesh counts as alpha 0, so the name may vanish by fading or by being
    // disabled.
    return name.Mesh()->IsActiveAndEnabled() ? name.GetColor().a : 0.0f;
  };
  for (const Case& c : cases) {
    NodeAi* node = c.spawn();
    ASSERT_NE(node, nullptr) << c.name;
    loop.RunFrame(1.0f / 60);
    const auto [body, name] = c.parts(*node);
    ASSERT_TRUE(body && name && name.Mesh() != nullptr) << c.name;
    ASSERT_FALSE(name.GetText().empty()) << c.name;
    EXPECT_GT(name_alpha(name), 0.99f) << c.name << ": a live node's name is drawn whole";
    node->DestorySelf();
    // Two moments are sampled. At 0.25 seconds the figure is above half alpha while the name is
    // below a quarter; at 0.35 seconds the name must be exactly 0. The node has to exist
    // throughout, since its parts are still read.
    loop.Advance(0.25f);
    EXPECT_GT(body.GetColor().a, 0.5f) << c.name << ": the figure is still fading";
    EXPECT_LT(name_alpha(name), 0.25f) << c.name << ": its name has all but gone";
    loop.Advance(0.1f);
    EXPECT_EQ(name_alpha(name), 0) << c.name << ": its name is gone";
  }
}

// Kills a node and checks that its centre point stays put while it shrinks. For one cell the
// anchor and the middle coincide; the boss is the telling case, since its middle lies away from
// the anchor.
TEST_F(NodeViews, ADyingNodeShrinksTowardTheMiddleOfItsShape) {
  NodeDataContainer shapes;
  NodeData square;
  square.NodeId = 4;
  square.NodePos = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  shapes.dataDic.Add(4, square);
  struct Case {
    const char* name;
    NodeType type;
    // Shape 0 has no entry in the container, which makes it the single-cell case; 4 selects the
    // square.
    std::int32_t shape;
  };
  const std::vector<Case> cases = {
      {"an enemy of one cell", NodeType::Enemy, 0},
      {"a boss of four cells", NodeType::Boss, 4},
  };
  for (const Case& c : cases) {
    EnemyData row = Enemy();
    row.Node_Type = c.type;
    row.NodeID = c.shape;
    auto* enemy = ResMgr::GetInstance()->LoadIns<SoldierAi>("Node/EnemyNode");
    ASSERT_NE(enemy, nullptr) << c.name;
    enemy->OnAwake(&shapes, row);
    // Moved off the world origin, so a shrink that drifts toward the origin would show up.
    enemy->transform()->SetPosition({-1.5f, 2, 0});
    const EnemyBaseUi& view = *enemy->GetComponent<EnemyBaseUi>();
    ASSERT_TRUE(view.CenterPoint) << c.name;
    // Taken after the move and before the blow, so it is the resting place that later samples are
    // held against.
    const engine::Vector3 middle = view.CenterPoint->GetPosition();
    AtkAttributeData blow;
    // Far above the 30 HP, so the blow kills whatever the defence takes off.
    blow.Atk = 1000;
    (void)enemy->AtkCompute(blow, {}, false);
    // The steps add up, giving samples at 0.1, 0.3 and 0.4 seconds after the blow.
    for (const float seconds : {0.1f, 0.2f, 0.1f}) {
      loop.Advance(seconds);
      ASSERT_TRUE(view.CenterPoint) << c.name;
      const engine::Vector3 now = view.CenterPoint->GetPosition();
      // Scaling about the anchor alone would fail here: a middle 0.64 away would sit at 0.512 by
      // scale 0.8, a slip of 0.128 against a tolerance of 0.001. The node's position has to shift
      // as its scale drops.
      EXPECT_NEAR(now.x, middle.x, 1e-3) << c.name << " after " << seconds << " s more";
      EXPECT_NEAR(now.y, middle.y, 1e-3) << c.name << " after " << seconds << " s more";
    }
    // Without this, a node that never shrank would pass the checks above.
    EXPECT_LT(enemy->transform()->GetLocalScale().x, 0.8f) << c.name << ": it has shrunk";
  }
}

TEST_F(NodeViews, NothingOfADyingNodeCatchesAFingerOrADrop) {
  PropData potion;
  potion.Name = "小治疗药水";
  PropData bomb;
  bomb.Name = "炸弹";
  struct Case {
    const char* name;
    std::function<NodeAi*()> spawn;
  };
  const std::vector<Case> cases = {
      {"a potion", [&] { return Spawn<PropAi>("Node/PropNode", potion); }},
      {"a bomb", [&] { return Spawn<PropAi>("Node/PropNode", bomb); }},
      {"a weapon", [&] { return Spawn<WeaponAi>("Node/WeaponNode", WeaponData{}); }},
      {"an enemy", [&] { return Spawn<SoldierAi>("Node/EnemyNode", Enemy()); }},
  };
  // Asks the physics query for the colliders at a point and keeps those that belong to the node's
  // hierarchy, so a collider of another node there doesn't count.
  const auto caught = [](const NodeAi& node, engine::Vector2 at) {
    return std::ranges::any_of(engine::Physics2D::OverlapPointAll(at), [&node](engine::Collider2D* collider) {
      return collider->gameObject()->transform()->IsChildOf(node.transform());
    });
  };
  float column = 0;
  for (const Case& c : cases) {
    NodeAi* node = c.spawn();
    ASSERT_NE(node, nullptr) << c.name;
    node->transform()->SetPosition({column, 0, 0});
    const engine::Vector2 at{column, 0};
    column += 3;
    // Proves that the point does hit the node while it lives; otherwise the later checks would
    // pass on a badly chosen point.
    ASSERT_TRUE(caught(*node, at)) << c.name << ": a live node is under the finger";
    node->DestorySelf();
    // No time passes between the two calls, so the colliders must stop answering within
    // DestorySelf itself, not when the object is finally removed.
    EXPECT_FALSE(caught(*node, at)) << c.name << ": at once";
    loop.Advance(0.2f);
    EXPECT_FALSE(caught(*node, at)) << c.name << ": while it fades";
  }
}

TEST_F(NodeViews, TheDarkStateTurnsTheOutlineRedInHalfASecondAndBack) {
  auto* enemy = Spawn<SoldierAi>("Node/EnemyNode", Enemy());
  ASSERT_NE(enemy, nullptr);
  const ViewPicture body = enemy->GetComponent<EnemyBaseUi>()->enemybasesprite_spriterenderer;
  // Reads the colour anew on each call, so it follows the tween.
  const auto outline = [&body] { return body.GetMaterialColor(engine::kOutlineColorProperty); };
  struct Step {
    const char* name;
    bool dark;
    float seconds;
    engine::Color expected;
    // Applies to red alone; green and alpha are held to 1e-4 in every step, so they may not stray
    // even halfway through the change.
    float tolerance;
  };
  // Times add up within one state. At 0.2 seconds red may lie between 0.05 and 0.95, meaning under
  // way but not finished; 0.35 more makes 0.55, just past the half second. The way back gets 0.55
  // in one go.
  const std::vector<Step> steps = {
      {"dark, not yet there", true, 0.2f, {0.5f, 0, 0, 1}, 0.45f},
      {"dark after half a second", true, 0.35f, kDarkOutline, 1e-4f},
      {"lit again, half a second later", false, 0.55f, kLitOutline, 1e-4f},
  };
  for (const Step& step : steps) {
    // The state is set only when it differs, so the second step lets the change begun in the first
    // run on.
    if (enemy->GetIsDarkState() != step.dark) {
      enemy->SetIsDarkState(step.dark);
    }
    loop.Advance(step.seconds);
    const engine::Color got = outline();
    EXPECT_NEAR(got.r, step.expected.r, step.tolerance) << step.name;
    EXPECT_NEAR(got.g, step.expected.g, 1e-4) << step.name;
    EXPECT_NEAR(got.a, 1, 1e-4) << step.name;
  }
  // Made while the first enemy is lit again. The first then goes fully dark, 0.6 seconds being
  // more than the change takes, and this one must keep its lit colour, so the outline colour has
  // to be held per enemy and not in a shared material.
  auto* other = Spawn<SoldierAi>("Node/EnemyNode", Enemy());
  ASSERT_NE(other, nullptr);
  enemy->SetIsDarkState(true);
  loop.Advance(0.6f);
  EXPECT_EQ(other->GetComponent<EnemyBaseUi>()->enemybasesprite_spriterenderer.GetMaterialColor(
                engine::kOutlineColorProperty),
            kLitOutline)
      << "one enemy's outline never recolours another made from the same resource";
}

}  // namespace
