/*
 * Checks the saved-run format from both ends: a run encoded and decoded must compare equal, and a
 * damaged or impossible one must be refused with the right reason and a message naming the place.
 * The tests start from SampleRun and spoil it in one of two ways. Some change the encoded bytes,
 * located by SectionAt and sealed again by Reseal so that the checksum does not answer first.
 * Others change the snapshot before EncodeRun, which writes bad values as they are. The remaining
 * tests cover version-1 files, the size limit and unsealed bit flips.
 */
#include "game/save/run_format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace torchfall;

namespace {

// Goes into the sample run and is also what DecodeRun is told to expect. The two must match, or
// the reader refuses the run as OtherTables.
const std::string kDigest = "EnemyDataContainer=123:abc\n";

// A small run with something in every section: a node on the board, a worn weapon with an
// entry, script rows with a field of each type, and handlers of the fire, the player and a node.
RunSnapshot SampleRun() {
  // Many cases below depend on the positions and ids set here, such as Nodes[0] being the enemy
  // and Fields[1] being Mult. Change this run and those cases together.
  RunSnapshot run;
  run.TablesDigest = kDigest;
  // The generator is saved as its full set of state words. The reader takes either kStateWords of
  // them or none; a list cut to 5 is refused further down.
  run.Random = {42, 1234567890123ULL, std::vector<std::uint64_t>(engine::Random::kStateWords, 7)};
  run.Stats.RoundCount = 7;
  run.Stats.LevelCount = 1;
  run.Stats.KillCount = 3;
  run.Fire = FireData(93, 9);
  run.Spawns = {LevelInsData(1001, 2)};
  run.RandomID = 1;
  run.PendingBossID = 1101;
  run.PlayerData.EnemyId = 1000;
  run.PlayerData.Atk = 12;
  SavedRow row;
  row.Row.InterfaceType = {"OnRoundNext", "OnClick"};
  row.Row.InterfaceAction = {"InterAtkUp", "InterUseProp"};
  row.Row.InterfaceValue = {"1|2", ""};
  row.Row.IsBase = true;
  // One script for each of the two interface entries. The second keeps its default values, so the
  // round trip also covers a script with no fields set.
  row.Scripts.resize(2);
  // One field for each value type. The order matters, because the non-finite cases reach Mult as
  // Fields[1] and Odds as Fields[4]. ZZKEY is a name found nowhere else in the run, so a text
  // search lands on this field.
  row.Scripts[0] = {true,
                    "InterAtkUp",
                    {{"ZZKEY", std::int32_t{5}},
                     {"Mult", 1.5f},
                     {"Flag", true},
                     {"Text", std::string("x")},
                     {"Odds", std::vector<float>{0.5f}},
                     {"Names", std::vector<std::string>{"a", "b"}}}};
  run.PlayerRows = {row};
  SavedNode enemy;
  // Slots, the board and the handlers refer to nodes by this key: 0 is the enemy, 1 the weapon.
  // NextKey is therefore 2, the first key not yet taken.
  enemy.Key = 0;
  enemy.TableId = 1001;
  enemy.Kind = SavedNodeKind::Enemy;
  enemy.Enemy.EnemyId = 1001;
  enemy.Enemy.Hp = 30;
  enemy.Rows = {row};
  enemy.OpensNextLevel = 1;
  SavedNode weapon;
  weapon.Key = 1;
  weapon.TableId = 2001;
  weapon.Kind = SavedNodeKind::Weapon;
  weapon.Weapon.WeaponId = 2001;
  weapon.Weapon.Atk = 4;
  weapon.Entries = {EntryData{}};
  run.Nodes = {enemy, weapon};
  run.Slots = {{0, 1}};
  run.NextKey = 2;
  run.Board = BoardState(7, 10);
  // The first cell is blocked by node 0, and the board's node list below repeats that key with
  // table id 1001. The id has to agree with the saved enemy's, as a board node with another id is
  // refused.
  run.Board.NodeMapData[0] = {NodeBaseState::Blocked, 0};
  run.Board.m_Nodes.push_back({0, 1001, {IntTwo{0, 0}}, IntTwo{0, 0}});
  // The first number of each handler tells whose it is: a special value for the fire or the
  // player, otherwise a node's key, here 0 for the enemy.
  run.Handlers = {{"OnRoundNext", {{kHandlerOfFire, 0, 0}, {kHandlerOfPlayer, 7, 0}, {0, 7, 0}}}};
  return run;
}

// Where a section's tag stands in the file.
std::size_t SectionAt(const std::vector<std::byte>& bytes, std::string_view tag) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const std::string_view text(begin, bytes.size());
  // The search starts past the magic and the version and returns the first match, so a tag must
  // not occur earlier as ordinary content. It also finds other text, such as a script field's key.
  const std::size_t at = text.find(tag, sizeof kRunMagic + 4);
  EXPECT_NE(at, std::string_view::npos) << tag;
  return at;
}

// Overwrites four bytes, lowest byte first as the format stores them: 0x80000000 becomes 00 00 00
// 80. The caller must leave four bytes from the given place on.
void PutInt(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::byte>((value >> (8 * i)) & 0xFFu);
  }
}

// The checksum after the version, made again over the body as it now stands: a spoiled run
// that is sealed again shows the reader's other checks.
void Reseal(std::vector<std::byte>& bytes) {
  // The body starts after the magic, four bytes of version and four of checksum. The checksum
  // covers neither itself nor the version.
  constexpr std::size_t kBody = sizeof kRunMagic + 8;
  // A file emptied by its case has no checksum field to write to, so it stays as it is.
  if (bytes.size() < kBody) {
    return;
  }
  // The inner call with Z_NULL returns zlib's starting value, and the outer one runs it over the
  // body.
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                                    reinterpret_cast<const Bytef*>(bytes.data() + kBody),
                                                    static_cast<uInt>(bytes.size() - kBody)));
  PutInt(bytes, sizeof kRunMagic + 4, crc);
}

TEST(RunFormat, ARunReadsBackAsItWasWritten) {
  const RunSnapshot run = SampleRun();
  const RunReadResult read = DecodeRun(EncodeRun(run), kDigest);
  // Stops the test here on a refusal, since the next line reads the optional's value.
  ASSERT_TRUE(read.Run) << read.Error.Message;
  EXPECT_EQ(*read.Run, run);
}

// One way to break an encoded run. The spoiler edits the bytes in place, and both the reason and
// the message part must match, so a refusal by some other check fails the case.
struct BadRun {
  std::string name;
  std::function<void(std::vector<std::byte>&)> spoil;
  RunRefusal reason;
  std::string says;  // a part of the message
};

TEST(RunFormat, EveryBrokenRunIsRefusedWithItsReason) {
  // Offsets count from a section's tag: four bytes of tag, four of length, then content from 8. In
  // NODE the count stands at 12, the first node starts at 16 and its kind byte is at 24. In BORD
  // the first cell's state is at 8 + 12 = 20 and a cell takes eight bytes, so 28 is the second
  // cell's state. A count of 2^31 reads as negative, while 2^31 - 1 passes a sign check and has to
  // be refused for its size.
  std::vector<BadRun> cases = {
      {"empty file", [](auto& b) { b.clear(); }, RunRefusal::Corrupt, "bad magic"},
      {"bad magic", [](auto& b) { b[0] = std::byte{'X'}; }, RunRefusal::Corrupt, "bad magic"},
      {"newer version", [](auto& b) { PutInt(b, sizeof kRunMagic, kRunFormatVersion + 1); },
       RunRefusal::NewerFormat, "newer"},
      {"version 0", [](auto& b) { PutInt(b, sizeof kRunMagic, 0); }, RunRefusal::Corrupt, "no version"},
      {"other tables",
       [](auto& b) {
         const std::size_t at = SectionAt(b, "TABL") + 12;  // tag, length, string length
         // The digest's first letter turns from E to Z. Its length stays right, so the section
         // still decodes and only the comparison with the expected digest fails.
         b[at] = std::byte{'Z'};
       },
       RunRefusal::OtherTables, "other built-in tables"},
      {"node count 2^31", [](auto& b) { PutInt(b, SectionAt(b, "NODE") + 12, 0x80000000u); },
       RunRefusal::Corrupt, "section NODE: negative count"},
      {"node count 2^31 - 1", [](auto& b) { PutInt(b, SectionAt(b, "NODE") + 12, 0x7FFFFFFFu); },
       RunRefusal::Corrupt, "section NODE: count 2147483647"},
      {"section length 2^31 - 1", [](auto& b) { PutInt(b, SectionAt(b, "BORD") + 4, 0x7FFFFFFFu); },
       RunRefusal::Corrupt, "section BORD claims 2147483647 bytes"},
      {"a section out of place", [](auto& b) { b[SectionAt(b, "FIRE")] = std::byte{'X'}; },
       RunRefusal::Corrupt, "section FIRE expected"},
      {"node of no kind", [](auto& b) { b[SectionAt(b, "NODE") + 24] = std::byte{9}; }, RunRefusal::Corrupt,
       "node 1: node kind 9"},
      {"script field of no kind",
       [](auto& b) {
         const std::size_t key = SectionAt(b, "ZZKEY");
         // The key is five characters long, so the byte right after it is the field's value kind.
         // The first match is in the player's rows, as PLAY comes before NODE.
         b[key + 5] = std::byte{7};
       },
       RunRefusal::Corrupt, "value kind 7"},
      {"a cell of no state", [](auto& b) { PutInt(b, SectionAt(b, "BORD") + 8 + 12, 5); },
       RunRefusal::Corrupt, "cell state 5"},
      {"a blocked cell with no node", [](auto& b) { PutInt(b, SectionAt(b, "BORD") + 8 + 12 + 8, 1); },
       RunRefusal::Corrupt, "section BORD"},
      {"bytes after the end", [](auto& b) { b.push_back(std::byte{0}); }, RunRefusal::Corrupt,
       "after the end"},
  };
  // Cut short in every section, and just before the end mark.
  for (std::string_view tag :
       {"TABL", "RAND", "STAT", "FIRE", "LEVL", "PLAY", "NODE", "BORD", "HAND", "END."}) {
    // Ten bytes keep the tag, the length and two bytes of content, so the section claims more than
    // is left. For the end mark, the tag and two more bytes stay.
    cases.push_back({"cut in " + std::string(tag),
                     [tag](auto& b) { b.resize(SectionAt(b, tag) + (tag == "END." ? 6 : 10)); },
                     RunRefusal::Corrupt, "section " + std::string(tag)});
  }
  const std::vector<std::byte> good = EncodeRun(SampleRun());
  for (const BadRun& bad : cases) {
    // Each case spoils its own copy, so no damage carries over to the next.
    std::vector<std::byte> bytes = good;
    bad.spoil(bytes);
    Reseal(bytes);
    const RunReadResult read = DecodeRun(bytes, kDigest);
    EXPECT_FALSE(read.Run) << bad.name;
    EXPECT_EQ(read.Error.Reason, bad.reason) << bad.name << ": " << read.Error.Message;
    EXPECT_NE(read.Error.Message.find(bad.says), std::string::npos)
        << bad.name << ": \"" << read.Error.Message << "\" does not say \"" << bad.says << "\"";
  }
}

// The writer writes what it is given; the reader takes only the finite numbers the game makes.
TEST(RunFormat, ANumberThatIsNotFiniteIsRefusedWhereItStands) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Messages count nodes from 1 while the code counts from 0: Nodes[0] is reported as node 1,
  // Nodes[1] as node 2.
  const struct {
    std::string name;
    std::function<void(RunSnapshot&)> spoil;
    std::string says;
  } cases[] = {
      {"an enemy's bomb power", [nan](RunSnapshot& run) { run.Nodes[0].Enemy.BoomPower = nan; },
       "section NODE: node 1: field BoomPower: nan is not a finite number"},
      {"the player's drop odds",
       [inf](RunSnapshot& run) {
         // The infinity stands second, behind a good number, so checking only the first element of
         // the list would miss it.
         run.PlayerData.DropWeaponQuality = {0.5f, inf};
       },
       "section PLAY: field DropWeaponQuality: inf"},
      {"a weapon entry's odds", [inf](RunSnapshot& run) { run.Nodes[1].Entries[0].EntryRange = -inf; },
       "section NODE: node 2: field EntryRange: -inf"},
      {"a script's number", [nan](RunSnapshot& run) { run.PlayerRows[0].Scripts[0].Fields[1].Value = nan; },
       "field Mult: nan"},
      {"a script's list of numbers",
       [inf](RunSnapshot& run) { run.Nodes[0].Rows[0].Scripts[0].Fields[4].Value = std::vector<float>{inf}; },
       "field Odds: inf"},
  };
  for (const auto& bad : cases) {
    RunSnapshot run = SampleRun();
    bad.spoil(run);
    const RunReadResult read = DecodeRun(EncodeRun(run), kDigest);
    EXPECT_FALSE(read.Run) << bad.name;
    EXPECT_EQ(read.Error.Reason, RunRefusal::Corrupt) << bad.name;
    EXPECT_NE(read.Error.Message.find(bad.says), std::string::npos)
        << bad.name << ": \"" << read.Error.Message << "\" does not say \"" << bad.says << "\"";
  }
}

TEST(RunFormat, AHugeFileIsRefusedBeforeItIsRead) {
  std::vector<std::byte> bytes(kLargestRunFile + 1);
  const std::vector<std::byte> good = EncodeRun(SampleRun());
  // A good run at the front gives the file a valid start. The expected message then shows that the
  // size was the ground for refusal, not the magic or the trailing zeros.
  std::copy(good.begin(), good.end(), bytes.begin());
  const RunReadResult read = DecodeRun(bytes, kDigest);
  EXPECT_FALSE(read.Run);
  EXPECT_NE(read.Error.Message.find("more than a saved run can be"), std::string::npos) << read.Error.Message;
}

// A version-1 file has no checksum and keeps the generator as a seed and a draw count.
TEST(RunFormat, AVersionOneRunStillReads) {
  RunSnapshot run = SampleRun();
  // The words are left empty because version 1 has no place for them; with words set, the
  // comparison at the end could not hold.
  run.Random = {42, 5000, {}};
  const std::vector<std::byte> bytes = EncodeRun(run, 1);
  // Makes sure the old format was really written: the version follows the magic, lowest byte
  // first.
  ASSERT_EQ(bytes[sizeof kRunMagic], std::byte{1});
  const RunReadResult read = DecodeRun(bytes, kDigest);
  ASSERT_TRUE(read.Run) << read.Error.Message;
  EXPECT_EQ(*read.Run, run);
}

// A version-1 run read and written again at once (before any play has taken the generator's
// words) reads back as itself: the new version keeps a generator without words as the old did.
TEST(RunFormat, AVersionOneRunWrittenAgainReadsAsItself) {
  RunSnapshot run = SampleRun();
  run.Random = {42, 1000, {}};
  const RunReadResult first = DecodeRun(EncodeRun(run, 1), kDigest);
  ASSERT_TRUE(first.Run) << first.Error.Message;
  // Encoded without a version argument this time, unlike the first pass, so the run moves from the
  // old format to the default one.
  const RunReadResult again = DecodeRun(EncodeRun(*first.Run), kDigest);
  ASSERT_TRUE(again.Run) << again.Error.Message;
  EXPECT_EQ(*again.Run, *first.Run);
}

// Values that decode but no run can hold: each refused at once, naming its section and field.
TEST(RunFormat, AValueNoRunCanHoldIsRefusedAtOnce) {
  const struct {
    std::string name;
    std::int32_t version;
    std::function<void(RunSnapshot&)> spoil;
    std::string says;
  } cases[] = {
      {"a version-1 draw count of 2^63", 1,
       [](RunSnapshot& run) {
         // As a signed 64-bit number 2^63 would print with a minus sign, so the expected text also
         // shows that the count is treated as unsigned.
         run.Random = {42, 1ULL << 63, {}};
       },
       "section RAND: field draws: 9223372036854775808"},
      {"a version-1 draw count of 10^9", 1,
       [](RunSnapshot& run) {
         // 10^9 fits even a signed 32-bit number, so only an upper bound on draws can refuse it.
         // The 5000 draws of the earlier version-1 test are within that bound.
         run.Random = {42, 1'000'000'000, {}};
       },
       "section RAND: field draws"},
      {"a version-2 generator without words and a draw count of 2^63", 2,
       [](RunSnapshot& run) {
         run.Random = {42, 1ULL << 63, {}};
       },
       "section RAND: field draws: 9223372036854775808"},
      {"a generator of too few words", 2, [](RunSnapshot& run) { run.Random.words.resize(5); },
       "section RAND: field words: 5 words"},
      {"2^31 - 1 rounds", 2, [](RunSnapshot& run) { run.Stats.RoundCount = 2147483647; },
       "section STAT: field RoundCount: 2147483647"},
      {"2^31 - 1 kills", 2, [](RunSnapshot& run) { run.Stats.KillCount = 2147483647; },
       "section STAT: field KillCount"},
      {"a negative chest count", 2, [](RunSnapshot& run) { run.Stats.BoxOpenCount = -1; },
       "section STAT: field BoxOpenCount: -1"},
      {"level 0", 2, [](RunSnapshot& run) { run.Stats.LevelCount = 0; }, "section STAT: field LevelCount: 0"},
      {"fire level -100", 2, [](RunSnapshot& run) { run.Fire.FireLevel = -100; },
       "section FIRE: field FireLevel: -100"},
      {"a negative m_RandomID", 2, [](RunSnapshot& run) { run.RandomID = -1; },
       "section LEVL: field m_RandomID: -1"},
      {"a board node of another id than its node", 2,
       [](RunSnapshot& run) { run.Board.m_Nodes[0].TableId = 1002; },
       "section BORD: the board's node 0 has id 1002, its saved node id 1001"},
  };
  for (const auto& bad : cases) {
    RunSnapshot run = SampleRun();
    bad.spoil(run);
    const std::vector<std::byte> bytes = EncodeRun(run, bad.version);
    // The clock covers decoding alone; the run is encoded before it starts.
    const auto start = std::chrono::steady_clock::now();
    const RunReadResult read = DecodeRun(bytes, kDigest);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(read.Run) << bad.name;
    EXPECT_EQ(read.Error.Reason, RunRefusal::Corrupt) << bad.name;
    EXPECT_NE(read.Error.Message.find(bad.says), std::string::npos)
        << bad.name << ": \"" << read.Error.Message << "\" does not say \"" << bad.says << "\"";
    // Refusing must not take time in proportion to the number: stepping through 10^9 draws first,
    // let alone 2^63, would overrun this limit.
    EXPECT_LT(seconds, 0.1) << bad.name;
  }
}

// Every single flipped bit of a run is caught, wherever it falls after the version.
TEST(RunFormat, EveryFlippedBitIsRefusedAsCorrupt) {
  const std::vector<std::byte> good = EncodeRun(SampleRun());
  int passed = 0;
  // Starts at the checksum field and leaves out the version, where a flip can give a higher number
  // and so the reason NewerFormat instead of Corrupt. The bytes are not sealed again here, because
  // the checksum itself is being tested.
  for (std::size_t at = sizeof kRunMagic + 4; at < good.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::byte> bytes = good;
      bytes[at] ^= static_cast<std::byte>(1u << bit);
      const RunReadResult read = DecodeRun(bytes, kDigest);
      if (read.Run || read.Error.Reason != RunRefusal::Corrupt) {
        ADD_FAILURE() << "byte " << at << ", bit " << bit << " passed: " << read.Error.Message;
        // Ends the test at the sixth failure, so a broken check does not print a line for nearly
        // every bit.
        if (++passed > 5) {
          return;
        }
      }
    }
  }
}

}  // namespace
