// The node base and the node kinds: display names, gesture lists, colours, waking an enemy at
// a level power, a killing blow, and equip then unequip restoring the wearer exactly.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/nodes/node_ai_ex.h"
#include "game/nodes/node_type_ext.h"
#include "game/nodes/soldier_ai.h"
#include "game/nodes/weapon_ai.h"
#include "game/nodes/weapon_ai_ex.h"
#include "game/nodes/weapon_quality_ex.h"

using namespace torchfall;

namespace {

// The table goes past both ends of the named kinds: the ints are cast to NodeType, so 5 and -1
// reach GetName and must come back as 未知 instead of reading outside a name list.
TEST(NodeTypeExt, NamesEveryKindAndAnythingElseAsUnknown) {
  struct Case {
    int value;
    std::string name;
  };
  const std::vector<Case> cases = {{0, "角色"}, {1, "敌人"}, {2, "Boss"}, {3, "装备"},
                                   {4, "道具"}, {5, "未知"}, {-1, "未知"}};
  for (const Case& c : cases) {
    EXPECT_EQ(NodeTypeExt::GetName(static_cast<NodeType>(c.value)), c.name) << c.value;
  }
}

// Qualities 0 to 4 have their own colours, and a value outside them falls back to white, the same
// as quality 0; 7 and -1 check that fallback from both sides. The fractions of quality 4 are bytes
// over 255: 235 / 255 is 0.92156863 and 4 / 255 is 0.015686275.
TEST(WeaponQualityEx, QualityColours) {
  struct Case {
    int quality;
    engine::Color colour;
  };
  const std::vector<Case> cases = {{0, {1, 1, 1, 1}},
                                   {1, {0, 1, 0, 1}},
                                   {2, {0, 0, 1, 1}},
                                   {3, {1, 0, 1, 1}},
                                   {4, {1, 0.92156863f, 0.015686275f, 1}},
                                   {7, {1, 1, 1, 1}},
                                   {-1, {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    const engine::Color got = WeaponQualityEx::GetQualityColor(c.quality);
    EXPECT_FLOAT_EQ(got.r, c.colour.r) << c.quality;
    EXPECT_FLOAT_EQ(got.g, c.colour.g) << c.quality;
    EXPECT_FLOAT_EQ(got.b, c.colour.b) << c.quality;
    EXPECT_FLOAT_EQ(got.a, c.colour.a) << c.quality;
  }
}

// With a width of 1080 and 7 columns the panel sits at 540 - 350 = 190 for columns 0 and 2, and at
// -190 for column 3. The half is an integer division, so column 3 already counts as the far side;
// with a half of 3.5 it would open where column 2 does.
TEST(NodeAiPanel, OpensOnTheSideAwayFromTheNode) {
  EXPECT_FLOAT_EQ(NodeAiEx::PanelX(1080, 0, 7), 1080.0f / 2 - 350);
  EXPECT_FLOAT_EQ(NodeAiEx::PanelX(1080, 2, 7), 1080.0f / 2 - 350);
  EXPECT_FLOAT_EQ(NodeAiEx::PanelX(1080, 3, 7), -(1080.0f / 2) + 350) << "7 / 2 is 3";
}

class NodeTest : public ::testing::Test {
 protected:
  // gtest builds the fixture anew for each test, so this world exists before the body creates its
  // first object and is gone before the next test starts.
  engine::World world_;
};

// The list keeps duplicates: the same action added twice runs twice per click. Removing it once
// drops a single registration, so the next click brings the count from 2 to 3, where a list that
// dropped both would leave it at 2.
TEST_F(NodeTest, GestureListsCountRegistrationsAndRemoveTheMostRecent) {
  torchfall::NodeAi* node = engine::GameObject::Create("Node")->AddComponent<torchfall::NodeAi>();
  node->ClickAction();  // nothing attached: nothing happens
  int taps = 0;
  // The counter is captured by reference, so both registrations add to the same total.
  torchfall::InterAction tap([&taps](InterData* data) {
    EXPECT_NE(data, nullptr) << "gestures pass a fresh, empty record";
    ++taps;
  });
  node->AddClickAction(tap);
  node->AddClickAction(tap);
  node->ClickAction();
  EXPECT_EQ(taps, 2);
  node->RemoveClickAction(tap);
  node->ClickAction();
  EXPECT_EQ(taps, 3);
  // The plain node has no interaction table to give and throws instead of returning an empty one.
  // The cast to void discards the result on purpose.
  EXPECT_THROW((void)node->GetInterDic(), std::logic_error);
}

// Hp is 1 while HpMax is 20, so an enemy that woke with the row's own Hp could not pass for one
// that woke at its full, scaled HP.
EnemyData EnemyRow() {
  EnemyData row;
  row.EnemyId = 7;
  row.EnemyName = "史莱姆";
  row.Atk = 4;
  row.LevelAtkRange = 3;
  row.HpMax = 20;
  row.LevelHpRange = 5;
  row.Hp = 1;
  row.Score = 9;
  return row;
}

// Each level adds one range to the base: attack is 4 + 2 * 3 = 10 and maximum HP is 20 + 2 * 5 =
// 30. The current HP starts at that scaled maximum, and the attack text shows the scaled figure.
TEST_F(NodeTest, AnEnemyWakesScaledByItsLevel) {
  auto* enemy = engine::GameObject::Create("Enemy")->AddComponent<torchfall::SoldierAi>();
  torchfall::EnemyData row = EnemyRow();
  row.LevelLv = 2;
  // No shape container is passed, so the enemy must fall back to the single cell {0, 0} checked at
  // the end.
  enemy->OnAwake(nullptr, row);
  EXPECT_EQ(enemy->GetAtk(), 10);
  EXPECT_EQ(enemy->GetHpMax(), 30);
  EXPECT_EQ(enemy->GetCurHP(), 30);
  EXPECT_EQ(enemy->ShownAttack, "10");
  EXPECT_EQ(enemy->ShownAttackIcon, "Sprite/攻击");
  EXPECT_EQ(enemy->GetNodePos(), (std::vector<torchfall::IntTwo>{torchfall::IntTwo{0, 0}}));
}

// The blow of 20 equals the HP the enemy wakes with, since the row sets no level here. This is the
// boundary: a death check that asked for HP below zero would leave the enemy alive.
TEST_F(NodeTest, ABlowOfExactlyTheRemainingHpKillsAndRunsTheKillHandlers) {
  auto* enemy = engine::GameObject::Create("Enemy")->AddComponent<torchfall::SoldierAi>();
  enemy->OnAwake(nullptr, EnemyRow());
  int kills = 0;
  torchfall::InterActions onKill;
  onKill.Add(torchfall::InterAction([&kills](InterData*) { ++kills; }));
  enemy->SetOnKillActions(onKill);
  const AtkAttributeData hit = enemy->AtkCompute(AtkAttributeData(20, "勇者"), engine::Vector3{}, false);
  EXPECT_TRUE(hit.ISDeath);
  EXPECT_EQ(hit.HitAtk, 20);
  EXPECT_EQ(kills, 1);
  // The request is already visible when AtkCompute returns, while the object itself stays for the
  // delay, which is why the enemy can still be read here.
  EXPECT_TRUE(enemy->gameObject()->IsDestroyRequested()) << "the object goes 0.5 s later";
}

// A wearer seen as OnAttributeChange.
struct Wearer final : OnAttributeChange {
  // hp starts well below hpMax, so a heal has room to show its full amount and a changed maximum
  // can be told apart from a changed current HP.
  std::int32_t atk = 10, def = 5, hp = 50, hpMax = 100, mag = 1;
  bool dark = false;
  std::string name = "勇者";
  [[nodiscard]] std::int32_t GetAtk() const override { return atk; }
  void SetAtk(std::int32_t v) override { atk = v; }
  [[nodiscard]] std::int32_t GetDef() const override { return def; }
  void SetDef(std::int32_t v) override { def = v; }
  [[nodiscard]] std::int32_t GetCurHP() const override { return hp; }
  // The value is stored as given, with no clamp to hpMax, so a limit on healing has to come from
  // the code that calls this.
  void SetCurHP(std::int32_t v) override { hp = v; }
  [[nodiscard]] std::int32_t GetHpMax() const override { return hpMax; }
  void SetHpMax(std::int32_t v) override { hpMax = v; }
  [[nodiscard]] std::int32_t GetMagicAtk() const override { return mag; }
  void SetMagicAtk(std::int32_t v) override { mag = v; }
  [[nodiscard]] std::string GetName() const override { return name; }
  void SetName(std::string v) override { name = std::move(v); }
  [[nodiscard]] bool GetIsDarkState() const override { return dark; }
  void SetIsDarkState(bool v) override { dark = v; }
};

TEST_F(NodeTest, EquipThenUnequipRestoresTheWearerExactlyWithEntries) {
  auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<torchfall::WeaponAi>();
  torchfall::WeaponData row;
  row.WeaponId = 300;
  row.Atk = 6;
  row.Def = 2;
  row.Hp = 15;
  row.Mag = 3;
  weapon->OnAwake(nullptr, row);
  // The entry's bonuses add to the weapon's own: attack 6 + 4 = 10 and maximum HP 15 + 7 = 22.
  // Equipping must apply both parts and unequipping must take both off again.
  torchfall::EntryData entry;
  entry.EntryId = 1;
  entry.Atk = 4;
  entry.Hp = 7;
  weapon->AddEntryData(entry);

  Wearer wearer;
  // The copy is taken before equipping, so the later checks compare with the untouched wearer and
  // not with repeated literals.
  const Wearer before = wearer;
  WeaponAiEx::WeaponEquip(weapon, &wearer);
  EXPECT_EQ(wearer.atk, before.atk + 10);
  EXPECT_EQ(wearer.hpMax, before.hpMax + 22);
  EXPECT_EQ(wearer.hp, before.hp) << "equipping leaves the current HP";
  WeaponAiEx::WeaponUnEquip(weapon, &wearer, 0, 0);
  EXPECT_EQ(wearer.atk, before.atk);
  EXPECT_EQ(wearer.def, before.def);
  EXPECT_EQ(wearer.hpMax, before.hpMax);
  EXPECT_EQ(wearer.mag, before.mag);
}

TEST_F(NodeTest, SmeltingAQualityTwoLevelOneWeapon) {
  auto* weapon = engine::GameObject::Create("Weapon")->AddComponent<torchfall::WeaponAi>();
  torchfall::WeaponData row;
  row.Quality = WeaponQuality::稀有;
  row.LevelLv = 1;
  row.EatAtk = 3;
  // The state is put in directly, without OnAwake, and its second member is left empty, so just
  // the row's values count in the result.
  weapon->SetState(torchfall::WeaponState{row, {}});
  Wearer wearer;
  WeaponAiEx::EatWeapon(weapon, &wearer);
  // Smelting adds to the wearer for good: 10 + 2.0 * 3 = 16 attack, and the current HP goes from
  // 50 to 80.
  EXPECT_EQ(wearer.atk, 16) << "factor 2.0 times 3";
  EXPECT_EQ(wearer.hp, 80) << "heals 30 of 100";
}

}  // namespace
