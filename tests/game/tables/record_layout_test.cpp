// The order of a record's fields is the file format, and the reader and the writer walk one
// field list, so a mistake in that list would pass every round trip. These rows are written
// out byte by byte from the documented field order of each table, with every field away from
// its default and no two neighbours alike, and both directions are held to them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/tables/containers.h"
#include "game/tables/table_codec.h"
#include "test_bytes.h"

using namespace torchfall;

namespace {

// Arrays as the format stores them: the element count, then the elements.
TestBytes& Ints(TestBytes& b, std::initializer_list<std::int32_t> values) {
  // The count is a signed 32-bit integer like the elements, so {11, 12} becomes the integers 2,
  // 11, 12, and an empty list would still write its zero count.
  b.I(static_cast<std::int32_t>(values.size()));
  for (const auto v : values) {
    b.I(v);
  }
  return b;
}
TestBytes& Floats(TestBytes& b, std::initializer_list<float> values) {
  b.I(static_cast<std::int32_t>(values.size()));
  for (const auto v : values) {
    b.F(v);
  }
  return b;
}
// Each string carries its own length after the shared element count, so an empty string still
// takes up a length and cannot be confused with a missing element.
TestBytes& Strings(TestBytes& b, std::initializer_list<std::string_view> values) {
  b.I(static_cast<std::int32_t>(values.size()));
  for (const auto v : values) {
    b.S(v);
  }
  return b;
}
// A pair has a fixed size and therefore no count in front: two integers, 8 bytes. Using Ints here
// instead would put an extra 2 before the values and shift the rest of the row.
TestBytes& Pair(TestBytes& b, std::int32_t x, std::int32_t y) { return b.I(x).I(y); }

// The container type is hidden behind the std::function, which lets checks for differently typed
// tables sit in one vector and run in one loop.
struct Case {
  std::string name;
  std::function<void(const std::string& name)> check;
};

// Reads the hand-made bytes into the expected row and writes the expected row back into the
// same bytes.
template <class C>
Case Pin(std::string key, std::vector<std::byte> bytes, typename C::Record expected, typename C::Key id) {
  // The lambda captures copies because it runs after Pin has returned and its parameters are gone.
  // The case takes its name from the record type, so failures say which table is wrong.
  return {std::string(C::Record::kName), [key, bytes, expected, id](const std::string& name) {
            std::unique_ptr<C> read;
            try {
              read = table_codec::DecodeTable<C>(bytes, name);
            } catch (const TableFormatError& e) {
              // FAIL returns from the lambda, so the null pointer in read is not dereferenced
              // below, and the loop over the cases goes on to the next table.
              FAIL() << e.what();
            }
            ASSERT_EQ(read->dataDic.Count(), 1u) << name;
            const auto* row = read->dataDic.Find(id);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_TRUE(*row == expected) << name << ": the bytes read into another row";
            C written;
            // The hand-made row is written, not the one just read. A wrong read therefore cannot
            // supply the input of the write check, and the two directions fail separately.
            written.dataDic.Add(id, expected);
            EXPECT_EQ(table_codec::EncodeTable(written, key), bytes) << name << ": the row wrote other bytes";
          }};
}

EnemyData ExpectedEnemy() {
  EnemyData e;
  e.EnemyId = 1001;
  e.EnemyName = "史莱姆";
  e.Introduce = "黏糊糊的";
  // The byte side spells enumerators as plain numbers, here 2 for Boss, so renumbering the
  // enumeration shows up as a layout failure.
  e.Node_Type = NodeType::Boss;
  e.SynthesisUseID = {11, 12};
  e.SynthesisID = {13};
  e.SynthesisStarLevel = 3;
  e.ImageName = "Slime";
  e.LoadPath = "Sprite/Enemy/";
  e.ImageGroupID = 4;
  e.NodeName = "EnemyNode";
  e.NodeLoadPath = "Prefab/Node/";
  e.Atk = 21;
  e.Mag = 22;
  e.Def = 23;
  e.HpMax = 24;
  e.Hp = 25;
  e.DrakState = true;
  e.LevelLv = 26;
  e.LevelAtkRange = 27;
  e.LevelMagRange = 28;
  e.LevelDefRange = 29;
  e.LevelHpRange = 30;
  e.NodeID = 31;
  e.WeaponId = 32;
  e.ArmorId = 33;
  e.jewelryID = 34;
  e.InterfaceType = {"OnClick", "OnDrag"};
  e.InterfaceAction = {"InterAttack"};
  e.InterfaceValue = {"1,2", ""};
  e.MaxDropCount = 35;
  e.DropWeaponRange = 0.25f;
  e.DropWeaponQuality = {0.5f, 0.25f, 0.125f, 0.0625f, 0.0625f};
  e.DeathEffectLoad = "Effect/";
  e.DeathEffectName = "Boom";
  e.GemStonePower = 36;
  e.BoomPower = 1.5f;
  e.BoomRangePower = 37;
  e.Score = 38;
  return e;
}

std::vector<std::byte> EnemyBytes() {
  TestBytes b;
  // A table opens with its row count and the name of its key field; the rows follow directly, here
  // a single one.
  b.I(1).S("EnemyId");
  b.I(1001).S("史莱姆").S("黏糊糊的").I(2);
  Ints(b, {11, 12});
  Ints(b, {13});
  b.I(3).S("Slime").S("Sprite/Enemy/").I(4).S("EnemyNode").S("Prefab/Node/");
  // DrakState is one byte with no padding after it, so LevelLv starts at the very next byte and
  // the integers from there on are unaligned.
  b.I(21).I(22).I(23).I(24).I(25).B(1);
  b.I(26).I(27).I(28).I(29).I(30).I(31).I(32).I(33).I(34);
  Strings(b, {"OnClick", "OnDrag"});
  Strings(b, {"InterAttack"});
  Strings(b, {"1,2", ""});
  b.I(35).F(0.25f);
  Floats(b, {0.5f, 0.25f, 0.125f, 0.0625f, 0.0625f});
  b.S("Effect/").S("Boom").I(36).F(1.5f).I(37).I(38);
  return b.Get();
}

EntryData ExpectedEntry() {
  EntryData e;
  e.EntryId = 7;
  e.EntryName = "锋利";
  e.Introduce = "攻击提高";
  e.EntryRange = 0.75f;
  e.Atk = 41;
  e.Mag = 42;
  e.Def = 43;
  e.Hp = 44;
  e.AtkRange = {1, 2};
  e.MagRange = {3, 4};
  e.DefRange = {5, 6};
  e.HpRange = {7, 8};
  e.InterfaceType = {"OnEquip"};
  e.InterfaceAction = {"InterAddData", "InterHeal"};
  e.InterfaceValue = {"Atk,5"};
  return e;
}

std::vector<std::byte> EntryBytes() {
  TestBytes b;
  b.I(1).S("EntryId");
  b.I(7).S("锋利").S("攻击提高").F(0.75f).I(41).I(42).I(43).I(44);
  Pair(b, 1, 2);
  Pair(b, 3, 4);
  Pair(b, 5, 6);
  Pair(b, 7, 8);
  Strings(b, {"OnEquip"});
  Strings(b, {"InterAddData", "InterHeal"});
  Strings(b, {"Atk,5"});
  return b.Get();
}

LevelData ExpectedLevel() {
  LevelData l;
  l.LevelId = 3;
  l.InsEnemyID = {1001, 1002, 1003};
  // Two counts against three ids: the arrays have separate lengths in the file, and the different
  // sizes also reveal a swap of the two fields.
  l.InsEnemyCount = {4, 5};
  l.InsBossID = 2001;
  return l;
}

std::vector<std::byte> LevelBytes() {
  TestBytes b;
  b.I(1).S("LevelId").I(3);
  Ints(b, {1001, 1002, 1003});
  Ints(b, {4, 5});
  b.I(2001);
  return b.Get();
}

NodeData ExpectedNode() { return NodeData{9, {{0, 1}, {-1, 2}}}; }

std::vector<std::byte> NodeBytes() {
  TestBytes b;
  // The 9 is the row's id and the 2 is the number of pairs, not of integers, so four integers
  // follow.
  b.I(1).S("NodeId").I(9).I(2);
  Pair(b, 0, 1);
  Pair(b, -1, 2);
  return b.Get();
}

PlayerData ExpectedPlayer() {
  PlayerData p;
  p.PlayerId = 2;
  p.PlayerName = "勇者";
  p.Atk = 51;
  p.Mag = 52;
  p.Def = 53;
  p.Hp = 54;
  return p;
}

std::vector<std::byte> PlayerBytes() {
  return TestBytes().I(1).S("PlayerId").I(2).S("勇者").I(51).I(52).I(53).I(54).Get();
}

PropData ExpectedProp() {
  PropData p;
  // The id field of a prop is called EnemyId as well, which is why its table header and its Pin
  // call use that name as the key.
  p.EnemyId = 3001;
  p.Name = "宝箱";
  p.Introduce = "打开它";
  p.Node_Type = NodeType::Prop;
  p.SynthesisUseID = {61};
  p.SynthesisID = {62, 63};
  p.SynthesisStarLevel = 2;
  p.NodeID = 64;
  p.ImageName = "Chest";
  p.LoadPath = "Sprite/Prop/";
  p.ImageGroupID = 65;
  p.NodeName = "PropNode";
  p.NodeLoadPath = "Prefab/Prop/";
  p.InterfaceType = {"OnClick"};
  p.InterfaceAction = {"InterOpen"};
  p.InterfaceValue = {"2"};
  p.DeathEffectLoad = "Effect/Prop/";
  p.DeathEffectName = "Open";
  p.Score = 66;
  return p;
}

std::vector<std::byte> PropBytes() {
  TestBytes b;
  b.I(1).S("EnemyId").I(3001).S("宝箱").S("打开它").I(4);
  Ints(b, {61});
  Ints(b, {62, 63});
  // NodeID comes straight after the star level here, while the enemy row has it after the level
  // ranges. The two lists look alike but cannot be copied from one another.
  b.I(2).I(64).S("Chest").S("Sprite/Prop/").I(65).S("PropNode").S("Prefab/Prop/");
  Strings(b, {"OnClick"});
  Strings(b, {"InterOpen"});
  Strings(b, {"2"});
  b.S("Effect/Prop/").S("Open").I(66);
  return b.Get();
}

QualityData ExpectedQuality() {
  QualityData q;
  q.QualityId = WeaponQuality::史诗;
  q.RangeAttribute = {1.25f, 1.5f};
  q.EntryCount = 2;
  return q;
}

std::vector<std::byte> QualityBytes() {
  TestBytes b;
  // The key field is an enumeration and is stored as its number, 3 for 史诗.
  b.I(1).S("QualityId").I(3);
  Floats(b, {1.25f, 1.5f});
  b.I(2);
  return b.Get();
}

WeaponData ExpectedWeapon() {
  WeaponData w;
  w.WeaponId = 4001;
  w.WeaponName = "火焰剑";
  w.Introduce = "烫手";
  w.SynthesisUseID = {71, 72};
  w.SynthesisID = {73};
  w.SynthesisStarLevel = 1;
  w.Quality = WeaponQuality::传说;
  w.Type = WeaponType::戒指;
  w.BaseQuality = WeaponQuality::精良;
  w.RandomAttributeValue = 1.125f;
  w.FixedEntry = {74};
  w.EntryRange = {75, 76};
  w.Node_Type = NodeType::Weapon;
  w.EatAtk = 81;
  w.EatMag = 82;
  w.EatDef = 83;
  w.EatHp = 84;
  w.Atk = 85;
  w.Mag = 86;
  w.Def = 87;
  w.Hp = 88;
  w.AtkRange = {1, 2};
  w.MagRange = {3, 4};
  w.DefRange = {5, 6};
  w.HpRange = {7, 8};
  w.LevelLv = 89;
  // A weapon's level ranges are pairs, where an enemy's fields of the same names are single
  // integers.
  w.LevelAtkRange = {9, 10};
  w.LevelMagRange = {11, 12};
  w.LevelDefRange = {13, 14};
  w.LevelHpRange = {15, 16};
  w.NodeID = 90;
  w.ImageName = "FireSword";
  w.LoadPath = "Sprite/Weapon/";
  w.ImageGroupID = 91;
  w.NodeName = "WeaponNode";
  w.NodeLoadPath = "Prefab/Weapon/";
  w.InterfaceType = {"OnEquip", "OnClick"};
  w.InterfaceAction = {"InterAddData"};
  w.InterfaceValue = {"Atk,1", "Def,2"};
  w.DeathEffectLoad = "Effect/Weapon/";
  w.DeathEffectName = "Smelt";
  w.Score = 92;
  return w;
}

std::vector<std::byte> WeaponBytes() {
  TestBytes b;
  b.I(1).S("WeaponId").I(4001).S("火焰剑").S("烫手");
  Ints(b, {71, 72});
  Ints(b, {73});
  // In order: star level 1, Quality 4, Type 2, BaseQuality 1, then the random value. Quality and
  // BaseQuality share one enumeration, so their different numbers are what would expose a swap.
  b.I(1).I(4).I(2).I(1).F(1.125f);
  Ints(b, {74});
  Ints(b, {75, 76});
  b.I(3).I(81).I(82).I(83).I(84).I(85).I(86).I(87).I(88);
  Pair(b, 1, 2);
  Pair(b, 3, 4);
  Pair(b, 5, 6);
  Pair(b, 7, 8);
  // LevelLv splits the eight pairs into two groups of four. The pairs count on from 1 to 16, so a
  // pair read from the wrong place brings recognisably wrong numbers.
  b.I(89);
  Pair(b, 9, 10);
  Pair(b, 11, 12);
  Pair(b, 13, 14);
  Pair(b, 15, 16);
  b.I(90).S("FireSword").S("Sprite/Weapon/").I(91).S("WeaponNode").S("Prefab/Weapon/");
  Strings(b, {"OnEquip", "OnClick"});
  Strings(b, {"InterAddData"});
  Strings(b, {"Atk,1", "Def,2"});
  b.S("Effect/Weapon/").S("Smelt").I(92);
  return b.Get();
}

}  // namespace

TEST(RecordLayout, EachRecordReadsAndWritesItsHandMadeRow) {
  const std::vector<Case> cases = {
      Pin<EnemyDataContainer>("EnemyId", EnemyBytes(), ExpectedEnemy(), 1001),
      Pin<EntryDataContainer>("EntryId", EntryBytes(), ExpectedEntry(), 7),
      Pin<LevelDataContainer>("LevelId", LevelBytes(), ExpectedLevel(), 3),
      Pin<NodeDataContainer>("NodeId", NodeBytes(), ExpectedNode(), 9),
      Pin<PlayerDataContainer>("PlayerId", PlayerBytes(), ExpectedPlayer(), 2),
      Pin<PropDataContainer>("EnemyId", PropBytes(), ExpectedProp(), 3001),
      Pin<QualityDataContainer>("QualityId", QualityBytes(), ExpectedQuality(), WeaponQuality::史诗),
      Pin<WeaponDataContainer>("WeaponId", WeaponBytes(), ExpectedWeapon(), 4001),
  };
  // Compares the number of pins with the number of container types, so adding a table to
  // AllTableContainers without adding a row here fails.
  ASSERT_EQ(cases.size(), std::tuple_size_v<AllTableContainers>);
  for (const auto& c : cases) {
    c.check(c.name);
  }
}

// The rows above leave no field at its default, so a field the list forgot would show.
TEST(RecordLayout, TheHandMadeRowsSetEveryField) {
  // Collects the names of the fields that still hold a default value, using the same field visitor
  // the rows have.
  const auto defaults_left = [](const auto& row) {
    std::vector<std::string> left;
    auto compare = [&left](const char* name, const auto& field) {
      // The default meant here is the value-initialised type: 0, false, an empty string or array,
      // or the enumerator with value 0. Expected rows must therefore avoid zero-valued enumerators
      // too. The decay strips the const reference to get at the plain type.
      if (field == std::decay_t<decltype(field)>{}) {
        left.emplace_back(name);
      }
    };
    row.VisitFields(compare);
    return left;
  };
  // Comparing with an empty list, rather than asking whether the result is empty, makes a failure
  // print the names of the forgotten fields.
  EXPECT_EQ(defaults_left(ExpectedEnemy()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedEntry()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedLevel()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedNode()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedPlayer()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedProp()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedQuality()), std::vector<std::string>{});
  EXPECT_EQ(defaults_left(ExpectedWeapon()), std::vector<std::string>{});
}
