/*
 * Pins the binary table format down from both sides. Hand-built bytes go through DecodeTable and
 * the resulting rows are checked, while filled containers go through EncodeTable and are compared
 * with expected bytes or decoded again. The record types defined here expose their fields through
 * VisitFields, which the codec walks in both directions. For input that must be refused,
 * DecodeError turns the thrown TableFormatError into text, so the tests can compare messages and
 * the place they name. Two tests also decode under an AllocationWatch, to see how much memory is
 * requested and what happens when a request fails.
 */
#include "game/tables/table_codec.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "allocation_probe.h"
#include "engine/core/log.h"
#include "game/tables/containers.h"
#include "test_bytes.h"

using namespace torchfall;

namespace {

// A record with a field of every type the format knows, to hold the reader and the writer to
// each other.
struct AllTypes {
  static constexpr std::string_view kName = "AllTypes";
  std::int32_t Id = 0;
  float F = 0;
  bool B = false;
  std::string S;
  // std::vector<bool> hands out proxy objects instead of bool references, so a codec that handles
  // elements generically needs this case exercised separately from the other arrays.
  std::vector<bool> Bs;
  std::vector<float> Fs;
  std::vector<std::string> Ss;
  std::vector<std::int32_t> Is;
  engine::Vector2 V;
  std::vector<engine::Vector2> Vs;
  IntTwo T;
  std::vector<IntTwo> Ts;
  FloatData FD;
  TimeFloatData TD;
  IntData ID;
  Vector2Data VD;
  Binload Bl;
  std::vector<BinloadT> Blts;
  std::vector<WeaponQuality> Qs;
  // The braces matter: a default-initialised row would otherwise hold an indeterminate enumerator,
  // and the row left mostly empty in the round trip is both written and compared.
  WeaponType WT{};

  // The two overloads let the codec visit a mutable row when reading and a const row when writing.
  // Both forward to one list of fields, so the two directions cannot drift apart.
  template <class V>
  void VisitFields(V& v) {
    VisitFieldsOf(*this, v);
  }
  template <class V>
  void VisitFields(V& v) const {
    VisitFieldsOf(*this, v);
  }
  // S is deduced as AllTypes or const AllTypes, so the visitor receives references of matching
  // constness. The order of the calls is the order of the fields in the bytes; all_with_qualities
  // below spells out a row by hand in this same order and must change with it.
  template <class S, class V>
  static void VisitFieldsOf(S& s, V& v) {
    v("Id", s.Id);
    v("F", s.F);
    v("B", s.B);
    v("S", s.S);
    v("Bs", s.Bs);
    v("Fs", s.Fs);
    v("Ss", s.Ss);
    v("Is", s.Is);
    v("V", s.V);
    v("Vs", s.Vs);
    v("T", s.T);
    v("Ts", s.Ts);
    v("FD", s.FD);
    v("TD", s.TD);
    v("ID", s.ID);
    v("VD", s.VD);
    v("Bl", s.Bl);
    v("Blts", s.Blts);
    v("Qs", s.Qs);
    v("WT", s.WT);
  }
  // The defaulted comparison picks up a new member by itself, but the field list does not. A
  // member added without a visitor call keeps its default after decoding, and the round trip
  // notices that only if the test gives it another value.
  friend bool operator==(const AllTypes&, const AllTypes&) = default;
};

// The shape the codec works with: Record and Key name the row and key types, and dataDic holds the
// rows in insertion order.
struct AllTypesContainer {
  static constexpr std::string_view kName = "AllTypesContainer";
  using Record = AllTypes;
  using Key = std::int32_t;
  OrderedDict<Key, AllTypes> dataDic;
};

// One attribute value after an id: shows the packed 21- and 41-byte forms.
template <class A>
struct OneAttribute {
  static constexpr std::string_view kName = "OneAttribute";
  std::int32_t Id = 0;
  A D;
  template <class V>
  void VisitFields(V& v) const {
    v("Id", Id);
    v("D", D);
  }
  template <class V>
  void VisitFields(V& v) {
    v("Id", Id);
    v("D", D);
  }
};
template <class A>
struct OneAttributeContainer {
  static constexpr std::string_view kName = "OneAttributeContainer";
  using Record = OneAttribute<A>;
  using Key = std::int32_t;
  OrderedDict<Key, Record> dataDic;
};

// One row in 38 bytes: row count 1 at byte 0, name length 6 at byte 4, "NodeId" at 8, the id 7 at
// 14, the pair count 2 at 18, then the pairs (0,0) and (1,0) from 22 to the end. Integers are
// little-endian. The corruption tests below patch and cut at these offsets.
const std::vector<std::byte> kNodeExample =
    Hex({0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x4E, 0x6F, 0x64, 0x65, 0x49,
         0x64, 0x07, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
         0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});

// Gives the message of a refused table, or "(loaded)" when decoding succeeds, so success and
// failure can be compared as plain strings. Another exception type is not caught and fails the
// calling test. The table name passed is "t", which is why the expected messages begin with it.
template <class C>
std::string DecodeError(const std::vector<std::byte>& bytes) {
  try {
    table_codec::DecodeTable<C>(bytes, "t");
  } catch (const TableFormatError& e) {
    return e.what();
  }
  return "(loaded)";
}

}  // namespace

TEST(TableCodec, NodeExampleReadsAndWritesByteForByte) {
  ASSERT_EQ(kNodeExample.size(), 38u);
  const auto table = table_codec::DecodeTable<NodeDataContainer>(kNodeExample, "NodeData");
  ASSERT_EQ(table->dataDic.Count(), 1u);
  const NodeData* row = table->dataDic.Find(7);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->NodeId, 7);
  EXPECT_EQ(row->NodePos, (std::vector<IntTwo>{{0, 0}, {1, 0}}));

  // The write side starts from a container built by hand, not from the decoded one, so a reading
  // mistake cannot cancel out a matching writing mistake.
  NodeDataContainer built;
  built.dataDic.Add(7, NodeData{7, {{0, 0}, {1, 0}}});
  EXPECT_EQ(table_codec::EncodeTable(built, "NodeId"), kNodeExample);
}

// One row has values chosen to strain the format: a tab, a newline and multi-byte text, an empty
// string inside an array, a comma inside an element, the largest 32-bit integer and negative
// numbers. The other leaves its arrays and strings empty, so a count of zero is covered for each
// of them.
TEST(TableCodec, EveryFieldTypeRoundTrips) {
  engine::LogCapture quiet;
  AllTypesContainer c;
  AllTypes full;
  full.Id = 1;
  full.F = -2.5f;
  full.B = true;
  full.S = "火把\t换行\n";
  full.Bs = {true, false, true};
  full.Fs = {0.25f, -1e30f};
  full.Ss = {"", "a,b", "龙"};
  full.Is = {-1, 0, 2147483647};
  full.V = {1.5f, -2};
  full.Vs = {{1, 2}, {3, 4}};
  full.T = {-3, 9};
  full.Ts = {{0, 0}, {1, -1}};
  full.FD = FloatData(1, 0.5f, 2, 3, true, 4);
  full.TD = TimeFloatData(30, 0, 0, 0, false, 0);
  full.ID = IntData(10, 0.5f, 1, 2, true, -7);
  full.VD = Vector2Data({1, 2}, {3, 4}, {5, 6}, {7, 8}, true, {9, 10});
  full.Bl.A = 42;
  full.Blts.resize(2);
  full.Blts[1].A = 5;
  full.Blts[1].B = -6;
  full.Qs = {WeaponQuality::传说, WeaponQuality::普通};
  full.WT = WeaponType::戒指;
  c.dataDic.Add(1, full);
  AllTypes empty;  // every array and string empty
  empty.Id = 2;
  c.dataDic.Add(2, empty);

  // Encoding comes before DataCurrent is cleared below, so the writer sees the rows as they were
  // constructed. Clearing first would hide a writer that stored that value.
  const auto bytes = table_codec::EncodeTable(c, "Id");
  const auto back = table_codec::DecodeTable<AllTypesContainer>(bytes, "t");
  // DataCurrent is not stored: it reads as zero until DataSetUp.
  for (auto& [key, row] : c.dataDic) {
    row.FD.DataCurrent = {};
    row.TD.DataCurrent = {};
    row.ID.DataCurrent = {};
    row.VD.DataCurrent = {};
  }
  EXPECT_TRUE(back->dataDic == c.dataDic);
  // The lookups by key show that the index was rebuilt along with the rows; comparing the
  // containers does not by itself exercise Find.
  const AllTypes* keys[] = {back->dataDic.Find(1), back->dataDic.Find(2)};
  EXPECT_EQ(keys[0]->S, full.S);
  EXPECT_TRUE(keys[1]->Ss.empty());
}

TEST(TableCodec, AttributeFormsArePackedWithoutPadding) {
  OneAttributeContainer<IntData> ints;
  ints.dataDic.Add(1, {1, IntData(10, 0.5f, 1, 2, true, 7)});
  const auto bytes = table_codec::EncodeTable(ints, "Id");
  // Row count, name length and the two characters of "Id" make 10 bytes. The 4-byte id follows,
  // and then the attribute: 4 + 4 + 4 + 4 + 1 + 4 = 21, for 35 in total. A copy of the struct's
  // memory would normally pad the one-byte flag to 4 and come out longer.
  const std::size_t header = 4 + 4 + 2;
  ASSERT_EQ(bytes.size(), header + 4 + 21);
  // Data, Percentage, Fixedvalue, additionalData, Islock, then lockData at an odd offset.
  const auto expected = TestBytes().I(1).S("Id").I(1).I(10).F(0.5f).I(1).I(2).B(1).I(7).Get();
  EXPECT_EQ(bytes, expected);

  OneAttributeContainer<FloatData> floats;
  floats.dataDic.Add(1, {1, FloatData(1, 2, 3, 4, false, 5)});
  EXPECT_EQ(table_codec::EncodeTable(floats, "Id"),
            TestBytes().I(1).S("Id").I(1).F(1).F(2).F(3).F(4).B(0).F(5).Get());

  OneAttributeContainer<Vector2Data> vectors;
  vectors.dataDic.Add(1, {1, Vector2Data({1, 2}, {3, 4}, {5, 6}, {7, 8}, true, {9, 10})});
  const auto v = table_codec::EncodeTable(vectors, "Id");
  // Four vectors of 8 bytes, one flag byte and a last vector of 8 give 41, so this table takes 55
  // bytes.
  EXPECT_EQ(v.size(), header + 4 + 41);
  EXPECT_EQ(v, TestBytes().I(1).S("Id").I(1).F(1).F(2).F(3).F(4).F(5).F(6).F(7).F(8).B(1).F(9).F(10).Get());
  const auto back = table_codec::DecodeTable<OneAttributeContainer<Vector2Data>>(v, "t");
  EXPECT_EQ(back->dataDic.Find(1)->D.lockData, (engine::Vector2{9, 10}));
  EXPECT_EQ(back->dataDic.Find(1)->D.DataCurrent, (engine::Vector2{}));
}

// The header here is 4 + 4 + 7 = 15 bytes. The key name is not recovered from the container, so
// the caller passes it again when writing.
TEST(TableCodec, NoRowsGivesAnEmptyContainerAndAHeaderAloneOnWrite) {
  const auto bytes = TestBytes().I(0).S("EnemyId").Get();
  const auto table = table_codec::DecodeTable<EnemyDataContainer>(bytes, "t");
  EXPECT_EQ(table->dataDic.Count(), 0u);
  EXPECT_EQ(table_codec::EncodeTable(*table, "EnemyId"), bytes);
}

TEST(TableCodec, RowsKeepFileOrderAndTheKeyFieldIsNamedByTheFile) {
  // Keyed by the pairs' count would not fit; keyed by NodeId in file order 9, 3, 5.
  TestBytes b;
  b.I(3).S("NodeId");
  // 9, 3, 5 is sorted neither way, so a container that ordered its keys would show up in the
  // comparison. Each row is an id, a pair count of 1 and the pair (0,0).
  for (int id : {9, 3, 5}) {
    b.I(id).I(1).I(0).I(0);
  }
  const auto table = table_codec::DecodeTable<NodeDataContainer>(b.Get(), "t");
  std::vector<int> order;
  for (const auto& [key, row] : table->dataDic) {
    order.push_back(key);
  }
  EXPECT_EQ(order, (std::vector<int>{9, 3, 5}));

  // A player table keyed by Atk: whatever field the file names becomes the key.
  const auto players = TestBytes().I(1).S("Atk").I(1).S("勇者").I(12).I(0).I(3).I(50).Get();
  const auto p = table_codec::DecodeTable<PlayerDataContainer>(players, "t");
  ASSERT_NE(p->dataDic.Find(12), nullptr);
  EXPECT_EQ(p->dataDic.Find(12)->PlayerName, "勇者");
}

TEST(TableCodec, QualityKeysAreWeaponQualityValues) {
  // Two rows, keyed 0 and 4: each has its quality, an array of two floats and an entry count. The
  // stored integers become enumerators, so the lookups use names, and a quality without a row
  // gives a null pointer.
  const auto bytes =
      TestBytes().I(2).S("QualityId").I(0).I(2).F(1).F(1.2f).I(0).I(4).I(2).F(2).F(2.5f).I(3).Get();
  const auto table = table_codec::DecodeTable<QualityDataContainer>(bytes, "t");
  ASSERT_NE(table->dataDic.Find(WeaponQuality::传说), nullptr);
  EXPECT_EQ(table->dataDic.Find(WeaponQuality::传说)->EntryCount, 3);
  EXPECT_EQ(table->dataDic.Find(WeaponQuality::普通)->RangeAttribute, (std::vector<float>{1, 1.2f}));
  EXPECT_EQ(table->dataDic.Find(WeaponQuality::稀有), nullptr);
}

TEST(TableCodec, ClassCopyIsIndependentOfTheRow) {
  EnemyData row;
  row.EnemyId = 1;
  row.InterfaceType = {"OnClick"};
  row.DropWeaponQuality = {0.5f, 0.5f, 0, 0, 0};
  EnemyData copy;
  // The edits below touch an element, the length of an array and a plain number. If the copy
  // shared storage with the row, the first two would be visible through it.
  copy.ClassCopy(row);
  copy.InterfaceType[0] = "OnDrag";
  copy.DropWeaponQuality.push_back(1);
  copy.Atk = 99;
  EXPECT_EQ(row.InterfaceType[0], "OnClick");
  EXPECT_EQ(row.DropWeaponQuality.size(), 5u);
  EXPECT_EQ(row.Atk, 0);
  const EnemyDataExpandData twin(row);
  EXPECT_EQ(static_cast<const EnemyData&>(twin), row);
}

// Cuts of 0 to 21 bytes fail in the header, since even with the header complete one row needs 8
// bytes, an id and a pair count. Cuts of 22 to 37 reach row 1 and fail on its pairs. A cut that
// loaded would give "(loaded)", which matches neither prefix.
TEST(TableCodec, EveryCutOfTheExampleIsRefusedWithItsPlace) {
  for (std::size_t n = 0; n < kNodeExample.size(); ++n) {
    const std::vector<std::byte> cut(kNodeExample.begin(), kNodeExample.begin() + static_cast<long>(n));
    const std::string error = DecodeError<NodeDataContainer>(cut);
    const bool placed = error.starts_with("t: header: ") || error.starts_with("t: row 1, field ");
    EXPECT_TRUE(placed) << n << " bytes: " << error;
  }
}

TEST(TableCodec, CorruptInputsEachGiveTheirError) {
  auto cut = [](std::size_t n) {
    return std::vector<std::byte>(kNodeExample.begin(),
                                  kNodeExample.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // Overwrites four bytes in place and leaves the length alone, so what is reported follows from
  // the changed number and not from missing data.
  auto with_int = [](std::size_t at, std::int32_t v) {
    auto b = kNodeExample;
    const auto w = TestBytes().I(v).Get();
    std::copy(w.begin(), w.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  auto appended = [](std::initializer_list<int> extra) {
    auto b = kNodeExample;
    const auto e = Hex(extra);
    b.insert(b.end(), e.begin(), e.end());
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
    const char* error;
  };
  // The numbers follow from the layout of the example. A row takes at least 8 bytes, so 2147483647
  // rows need 17179869176, with 38 - 14 = 24 left. Two rows need 16, which passes the header
  // check, and the second row then runs out at byte 38. A count of 1073741824 pairs needs
  // 8589934592 bytes, a product that would wrap to 0 in 32 bits and pass. The key name cases have
  // no rows, so the name is checked even for an empty table.
  const std::vector<Case> cases = {
      {"empty file", {}, "t: header: file ends before a 32-bit integer at byte 0"},
      {"cut after the row count", cut(4), "t: header: file ends before a 32-bit integer at byte 4"},
      {"cut inside the key name", cut(10), "t: header: string length 6 is past the end, 2 bytes left"},
      {"cut after the header", cut(14), "t: header: row count 1 needs at least 8 bytes, 0 left"},
      {"cut after the key", cut(18), "t: header: row count 1 needs at least 8 bytes, 4 left"},
      {"cut inside the pairs", cut(30), "t: row 1, field NodePos: count 2 needs at least 16 bytes, 8 left"},
      {"cut one byte short", cut(37), "t: row 1, field NodePos: count 2 needs at least 16 bytes, 15 left"},
      {"negative row count", with_int(0, -1), "t: header: negative count -1"},
      {"huge row count", with_int(0, 0x7FFFFFFF),
       "t: header: row count 2147483647 needs at least 17179869176 bytes, 24 left"},
      {"more rows than there are", with_int(0, 2),
       "t: row 2, field NodeId: file ends before a 32-bit integer at byte 38"},
      {"negative name length", with_int(4, -1), "t: header: negative string length -1"},
      {"largest name length", with_int(4, 0x7FFFFFFF),
       "t: header: string length 2147483647 is past the end, 30 bytes left"},
      {"empty key name", with_int(4, 0), "t: header: key field \"\" names no field of NodeData"},
      {"negative array count", with_int(18, -1), "t: row 1, field NodePos: negative count -1"},
      {"huge array count", with_int(18, 0x40000000),
       "t: row 1, field NodePos: count 1073741824 needs at least 8589934592 bytes, 16 left"},
      {"wrong key name", TestBytes().I(0).S("NodeID").Get(),
       "t: header: key field \"NodeID\" names no field of NodeData"},
      {"key of the wrong type", TestBytes().I(0).S("NodePos").Get(),
       "t: header: key field \"NodePos\" of NodeData does not fit the keys of NodeDataContainer"},
      {"duplicate key", TestBytes().I(2).S("NodeId").I(7).I(0).I(7).I(0).Get(),
       "t: row 2, field NodeId: duplicate key 7"},
      {"trailing bytes", appended({1, 2, 3}), "t: 3 bytes after the last row"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeError<NodeDataContainer>(c.bytes), c.error) << c.name;
  }

  // The 20 filler bytes satisfy the minimum size of a row, so the row count check passes and the
  // string length is what gets refused.
  EXPECT_EQ(DecodeError<PlayerDataContainer>(
                TestBytes().I(1).S("PlayerId").I(1).I(0x7FFFFFFF).Raw(std::string(20, 'a')).Get()),
            "t: row 1, field PlayerName: string length 2147483647 is past the end, 20 bytes left");
  // A not-a-number or an infinity in a float field (EntryRange, the fourth field of an entry).
  for (const float notFinite :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    // The zeros after the float keep the row count check from firing first. The message is matched
    // in two pieces, leaving out how the value itself is printed.
    const std::string error = DecodeError<EntryDataContainer>(
        TestBytes().I(1).S("EntryId").I(1).S("").S("").F(notFinite).Raw(std::string(64, '\0')).Get());
    EXPECT_NE(error.find("t: row 1, field EntryRange: "), std::string::npos) << error;
    EXPECT_NE(error.find("is not a finite number"), std::string::npos) << error;
  }
  // EntryCount is an integer field, but this container is keyed by WeaponQuality, so being an
  // integer in the file is not enough for a field to serve as the key.
  EXPECT_EQ(
      DecodeError<QualityDataContainer>(TestBytes().I(0).S("EntryCount").Get()),
      "t: header: key field \"EntryCount\" of QualityData does not fit the keys of QualityDataContainer");
}

TEST(TableCodec, EnumerationValuesThatNameNoMemberAreRefusedWithTheirPlace) {
  // Here error is the actual result, decoded while the table of cases is built. The cases use
  // different container types, so a shared loop could not decode them from their bytes alone.
  struct Case {
    const char* name;
    std::string error;
    std::string expected;
  };
  // The 200 zero bytes stand for the remaining fields, enough to pass the row size check. They
  // need not end exactly at the row, because decoding stops at the bad value before trailing bytes
  // are looked at.
  const auto prop_with_type = [](std::int32_t type) {
    return TestBytes().I(1).S("EnemyId").I(7).S("箱").S("").I(type).Raw(std::string(200, '\0')).Get();
  };
  const auto weapon_with_type = [](std::int32_t type) {
    return TestBytes()
        .I(1)
        .S("WeaponId")
        .I(7)
        .S("剑")
        .S("")
        .I(0)
        .I(0)
        .I(0)
        .I(1)
        .I(type)
        .Raw(std::string(200, '\0'))
        .Get();
  };
  // A complete AllTypes row without filler, since the same bytes must load when second is 4, and
  // trailing bytes are an error. Qs holds two values, the first a good 4, so a bad second one is
  // reported as element 2, counting from one.
  const auto all_with_qualities = [](std::int32_t second) {
    return TestBytes()
        .I(1)
        .S("Id")
        .I(1)
        .F(0)
        .B(0)
        .S("")
        .I(0)
        .I(0)
        .I(0)
        .I(0)
        .F(0)
        .F(0)
        .I(0)
        .I(0)
        .I(0)
        .I(0)
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .B(0)
        .F(0)  // FD
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .B(0)
        .F(0)  // TD
        .I(0)
        .F(0)
        .I(0)
        .I(0)
        .B(0)
        .I(0)  // ID
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .F(0)
        .B(0)
        .F(0)
        .F(0)  // VD
        .I(0)  // Bl
        .I(0)  // Blts
        .I(2)
        .I(4)
        .I(second)  // Qs
        .I(0)       // WT
        .Get();
  };
  const std::vector<Case> cases = {
      {"a prop's node type", DecodeError<PropDataContainer>(prop_with_type(99)),
       "t: row 1, field Node_Type: value 99 is not a member of NodeType (0 to 4)"},
      {"a negative node type", DecodeError<PropDataContainer>(prop_with_type(-1)),
       "t: row 1, field Node_Type: value -1 is not a member of NodeType (0 to 4)"},
      {"one past the last weapon type", DecodeError<WeaponDataContainer>(weapon_with_type(3)),
       "t: row 1, field Type: value 3 is not a member of WeaponType (0 to 2)"},
      {"a quality key",
       DecodeError<QualityDataContainer>(TestBytes().I(1).S("QualityId").I(5).I(0).I(1).Get()),
       "t: row 1, field QualityId: value 5 is not a member of WeaponQuality (0 to 4)"},
      {"an element of an array", DecodeError<AllTypesContainer>(all_with_qualities(99)),
       "t: row 1, field Qs: element 2: value 99 is not a member of WeaponQuality (0 to 4)"},
      {"the last member of each still loads", DecodeError<AllTypesContainer>(all_with_qualities(4)),
       "(loaded)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error, c.expected) << c.name;
  }
}

// A row count far beyond what the bytes hold once reserved room for every row it asked for:
// gigabytes for a file of a few megabytes, and an abort.
TEST(TableCodec, ARowCountPastTheBytesIsRefusedBeforeAnythingIsReserved) {
  auto bytes = TestBytes().I(0x7FFFFFFF).S("EnemyId").Get();
  // Adds 8 MiB of zeros, so the refusal is tested with plenty of data present and not just on a
  // nearly empty file. The buffer is filled before the watch exists, which keeps it out of the
  // measurement.
  bytes.resize(bytes.size() + std::size_t{8} * 1024 * 1024);
  std::string error;
  std::size_t largest = 0;
  {
    const AllocationWatch watch(std::size_t{64} * 1024 * 1024);
    error = DecodeError<EnemyDataContainer>(bytes);
    // Read while the watch is alive; the error text leaves the block the same way, through a
    // variable declared outside it.
    largest = watch.Largest();
  }
  EXPECT_TRUE(error.starts_with("t: header: row count 2147483647 needs at least ")) << error;
  EXPECT_LT(largest, 64u * 1024) << "bytes in the largest single request";
}

TEST(TableCodec, RunningOutOfMemoryIsAFormatErrorWithThePlace) {
  // The 2 MiB name is twice the limit given to the watch below, so the request for this string is
  // the one that fails.
  const std::string name(std::size_t{2} * 1024 * 1024, 'x');
  const auto bytes = TestBytes().I(1).S("PlayerId").I(1).S(name).I(1).I(2).I(3).I(4).Get();
  std::string error;
  {
    const AllocationWatch watch(std::size_t{1024} * 1024);
    error = DecodeError<PlayerDataContainer>(bytes);
  }
  EXPECT_EQ(error, "t: row 1, field PlayerName: not enough memory to load it");
  // The same bytes load once the watch is gone, which shows that the refusal came from memory and
  // not from the data.
  EXPECT_EQ(DecodeError<PlayerDataContainer>(bytes), "(loaded)");
}
