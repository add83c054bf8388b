/*
 * Checks that audio settings survive the trip to and from a binary NRBF stream, that damaged
 * streams are refused with an exact message, and that the store on disk keeps its files whole. The
 * codec tests feed byte vectors straight to SettingsFromNrbf, most of them made by patching a
 * 160-byte reference file or by writing a record with WriteNrbfClass. The store tests go through
 * BinaryDataMgr, which looks in a persistent folder and then at built-in bytes, and saves by way
 * of a temporary file and a rename. Most cases sit in tables whose expected text is compared
 * whole, so rewording a message in the codec means changing it here too.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>

#include "engine/core/log.h"
#include "game/tables/atomic_file.h"
#include "game/tables/audio_setting.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/nrbf.h"
#include "game/tables/settings_codec.h"
#include "table_env.h"
#include "test_bytes.h"

using namespace torchfall;

namespace {

// Written by a standard MS-NRBF implementation: 0.75, 0.5 and 0.3 under this library name.
constexpr std::string_view kFixtureLibrary = "nrbf, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Reads at most 64 MiB. When the file cannot be read, the EXPECT marks the test as failed and an
// empty vector comes back, so the caller goes on without touching an empty optional.
std::vector<std::byte> Fixture() {
  auto bytes = ReadWholeFile(std::filesystem::path(TABLES_TEST_DATA) / "audio-setting-075-05-03.nrbf",
                             std::size_t{64} << 20, nullptr);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::byte>{});
}

// Turns both outcomes into one string, so a table can hold refusals and successes side by side:
// "(loaded)" stands for success and cannot be mistaken for an error text.
std::string SettingsError(const std::vector<std::byte>& bytes) {
  std::string error;
  if (SettingsFromNrbf<AudioSetting>(bytes, &error)) {
    return "(loaded)";
  }
  return error;
}

class SettingsStoreTest : public TableEnv {};

// The id of a process that has run and been reaped, so no process has it for now.
pid_t FinishedProcessId() {
  // The child leaves through _exit, which runs no exit handlers and does not flush its copy of the
  // stdio buffers, so output of the test run is not printed twice.
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  // Until it is waited for, an ended child stays a zombie and its id still counts as existing. The
  // wait is what makes the id free.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace

TEST(Nrbf, TheStandardImplementationsFileLoads) {
  std::string error;
  const auto s = SettingsFromNrbf<AudioSetting>(Fixture(), &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->GloBalAudio, 0.75f);
  EXPECT_EQ(s->BGMAudio, 0.5f);
  // 0.3 has no exact binary form, but the stream holds a Single and the literal is a float, so
  // both are the same nearest value and plain equality holds.
  EXPECT_EQ(s->EffectAudio, 0.3f);
}

// No standard implementation can be installed here, so our writer is held byte for byte to
// the structure of the standard one's file.
TEST(Nrbf, OurWriterMatchesTheStandardImplementationByteForByte) {
  // The library name is part of the stream, so the fixture's own name has to be passed for the
  // bytes to agree.
  const AudioSetting s{0.75f, 0.5f, 0.3f};
  EXPECT_EQ(SettingsToNrbf(s, kFixtureLibrary), Fixture());
}

TEST(Nrbf, MembersAreReadByNameAndAnyLibraryNameIsAccepted) {
  NrbfClassRecord r;
  r.LibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  r.ClassName = "Game.Settings.AudioSetting";
  // The order differs from that of the struct, and "Unused" is a member AudioSetting does not
  // have. Reading by position would put 0.1 into GloBalAudio; by name it ends up in EffectAudio,
  // the last field. The class name above also carries a namespace, which must not stop the match.
  r.Members = {{"EffectAudio", 0.1f}, {"Unused", 9}, {"GloBalAudio", 0.2f}, {"BGMAudio", 0.4f}};
  std::string error;
  const auto s = SettingsFromNrbf<AudioSetting>(WriteNrbfClass(r), &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(*s, (AudioSetting{0.2f, 0.4f, 0.1f}));

  // A library name of 200 bytes takes a two-byte length.
  r.LibraryName = std::string(200, 'L');
  // Lengths carry seven bits per byte, lowest first, with the top bit meaning that more follows:
  // 200 is written as 0xC8 0x01. One byte reaches only to 127.
  EXPECT_TRUE(SettingsFromNrbf<AudioSetting>(WriteNrbfClass(r), &error).has_value()) << error;
}

TEST(Nrbf, AnythingElseIsRefusedWithItsReason) {
  const auto fixture = Fixture();
  // The cases below patch fixed offsets of this file, so a fixture of another size would make them
  // hit the wrong fields. Its parts start at 0 (header), 17 (library), 82 (class record), 100
  // (member count), 104 (member names), 137 (types), 143 (library id), 147 (three floats) and 159
  // (message end).
  ASSERT_EQ(fixture.size(), 160u);
  // Overwrites single bytes in a copy and keeps the length, so everything before the changed field
  // still parses.
  auto set = [&fixture](std::initializer_list<std::pair<std::size_t, int>> changes) {
    auto b = fixture;
    for (const auto& [at, value] : changes) {
      b[at] = static_cast<std::byte>(value);
    }
    return b;
  };
  auto cut = [&fixture](std::size_t n) {
    return std::vector<std::byte>(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // Keeps the first n bytes and appends the extra ones. With n = 87 it replaces the class name's
  // length and drops all that follows; with n = 160 it adds to a complete stream.
  auto then = [&fixture](std::size_t n, std::initializer_list<int> extra) {
    auto b = std::vector<std::byte>(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(n));
    for (int e : extra) {
      b.push_back(static_cast<std::byte>(e));
    }
    return b;
  };
  // Makes well-formed streams whose class or members are wrong. These errors are found after the
  // bytes have parsed, so their messages name no byte offset.
  auto written = [](std::string cls, std::vector<std::pair<std::string, float>> members) {
    NrbfClassRecord r;
    r.LibraryName = "x";
    r.ClassName = std::move(cls);
    r.Members = std::move(members);
    return WriteNrbfClass(r);
  };
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
    std::string error;
  };
  // Two of the numbers, worked out: 0xFF at byte 87 joins with the next byte, the 'A' of the class
  // name (65), to give 127 + 65 * 128 = 8447, and 160 - 89 = 71 bytes are left after those two.
  // The member count ends at byte 103, which leaves 160 - 104 = 56 bytes for the huge and the
  // negative count.
  const std::vector<Case> cases = {
      {"empty", {}, "byte 0: the stream ends inside the serialization header"},
      {"no header", set({{0, 12}}),
       "byte 0: expected the serialization header (record type 0), found record type 12"},
      {"other version", set({{9, 2}}), "byte 9: format version 2.0 is not 1.0"},
      {"no library", set({{17, 5}}),
       "byte 17: expected a binary library (record type 12), found record type 5"},
      {"object id", set({{83, 3}}), "byte 83: object id 3 does not match the root id 1"},
      {"name past the end", set({{87, 0xFF}}),
       "byte 87: the length 8447 of the class name is past the end, 71 bytes left"},
      {"length of six bytes", then(87, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
       "byte 87: the length of the class name takes more than five bytes"},
      {"length above the format's largest", then(87, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       "byte 87: the length 4294967295 of the class name is above the largest the format allows"},
      {"huge member count", set({{100, 0xFF}, {101, 0xFF}, {102, 0xFF}, {103, 0x7F}}),
       "byte 100: member count 2147483647 does not fit in the 56 bytes left"},
      {"negative member count", set({{100, 0xFF}, {101, 0xFF}, {102, 0xFF}, {103, 0xFF}}),
       "byte 100: member count -1 does not fit in the 56 bytes left"},
      {"string member", set({{137, 1}}),
       "byte 137: member \"GloBalAudio\" has binary type 1; only primitive members are read"},
      {"double member", set({{141, 6}}),
       "byte 141: member \"BGMAudio\" has primitive type 6; only Single (11) is read"},
      {"library id", set({{143, 5}}), "byte 143: library id 5 does not match the binary library's id 2"},
      {"cut in the values", cut(150), "byte 147: the stream ends inside the member values"},
      {"no message end", cut(159), "byte 159: the stream ends inside the message end"},
      {"other record at the end", set({{159, 1}}),
       "byte 159: expected the message end (record type 11), found record type 1"},
      {"trailing bytes", then(160, {0}), "1 bytes after the message end"},
      {"duplicate member", written("AudioSetting", {{"BGMAudio", 1}, {"BGMAudio", 1}}),
       "member \"BGMAudio\" appears twice"},
      {"other class", written("VideoSetting", {{"GloBalAudio", 1}, {"BGMAudio", 1}, {"EffectAudio", 1}}),
       "the stream holds class \"VideoSetting\", not AudioSetting"},
      {"missing member", written("AudioSetting", {{"GloBalAudio", 1}, {"BGMAudio", 1}}),
       "member \"EffectAudio\" is missing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsError(c.bytes), c.error) << c.name;
  }
}

// Adds one source at a time and loads after each, so every load also shows that no earlier result
// is kept in its place.
TEST_F(SettingsStoreTest, PersistentSettingsComeFirstThenTheBuiltInDefault) {
  auto* mgr = BinaryDataMgr::GetInstance();
  {
    engine::LogCapture log;
    EXPECT_FALSE(mgr->BinLoadTable<AudioSetting>().has_value());
    EXPECT_TRUE(log.Contains("加载路径Setting/AudioSetting"));
  }
  // Built-in paths have no extension, while the persistent file of the same settings ends in
  // ".txt".
  Builtin("Setting/AudioSetting", SettingsToNrbf(AudioSetting{1, 1, 1}));
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{1, 1, 1}));
  Persistent("Setting/AudioSetting.txt", Fixture());
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.75f, 0.5f, 0.3f}));
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBackAndFailuresKeepTheOldFile) {
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->BinSaveTable(AudioSetting{0.2f, 0.4f, 0.6f}));
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.2f, 0.4f, 0.6f}));
  // These are the steps up to and including the rename, the point at which the new file takes the
  // old one's place. A failure at any of them must leave the old file as it was.
  for (auto step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteData, AtomicWriteStep::SyncFile,
                    AtomicWriteStep::Rename}) {
    // The hook returns true to let a step go on and false to make it fail, so just one step fails
    // in each round.
    SetAtomicWriteFaultForTests([step](AtomicWriteStep at) { return at != step; });
    engine::LogCapture log;
    EXPECT_FALSE(mgr->BinSaveTable(AudioSetting{0, 0, 0})) << static_cast<int>(step);
    // The hook has to be cleared before the next round, and before the test ends, or it would go
    // on failing saves made later in this process.
    SetAtomicWriteFaultForTests({});
    EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.2f, 0.4f, 0.6f})) << static_cast<int>(step);
    // A failed save must also remove its own temporary file.
    EXPECT_TRUE(StrayFiles("Setting").empty()) << static_cast<int>(step);
  }
}

TEST_F(SettingsStoreTest, ACorruptPersistentFileIsReportedWithItsPath) {
  // Byte 0 is a valid header record type, so the reader gets past it and reports the end of the
  // stream at byte 1, not at byte 0 as for an empty file.
  Persistent("Setting/AudioSetting.txt", Hex({0, 1, 2}));
  engine::LogCapture log;
  EXPECT_FALSE(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>().has_value());
  EXPECT_TRUE(log.Contains((dir_ / "Setting" / "AudioSetting.txt").string() +
                           ": byte 1: the stream ends inside the serialization header"));
}

TEST_F(SettingsStoreTest, TheNextWriteClearsTheTemporaryFileOfAKilledWriter) {
  const std::string dead = std::to_string(FinishedProcessId());
  Persistent("Setting/AudioSetting.txt", Fixture());
  Persistent("Setting/.AudioSetting.txt.tmp-" + dead + "-0", Hex({1, 2, 3}));  // left by a writer that died
  Persistent("Setting/.Other.txt.tmp-" + dead + "-0", Hex({1}));  // another file's: not ours to touch
  ASSERT_TRUE(BinaryDataMgr::GetInstance()->BinSaveTable(AudioSetting{0.5f, 0.5f, 0.5f}));
  // The exact list shows two things: the other file's leftover stays, and the save left no
  // temporary file of its own.
  EXPECT_EQ(StrayFiles("Setting"), std::vector<std::string>{".Other.txt.tmp-" + dead + "-0"});
}

// Two writers of one file used to delete each other's temporary files, so one of them failed
// at its rename. A writer now removes only the leftovers of writers that are gone.
TEST_F(SettingsStoreTest, AWriteLeavesTheTemporaryFilesOfWritersStillAtWork) {
  const std::string dead = std::to_string(FinishedProcessId());
  // The parent process serves as a running process other than this one, without the test having to
  // start one.
  const std::string alive = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  struct Case {
    const char* name;
    std::string file;
    bool abandoned;  // last changed two days ago
    bool kept;
  };
  // The process id in the name decides first: gone means remove, running means keep. Age overrides
  // a running id, since the system may have given a dead writer's id to a new process. A name
  // without an id is kept even when old.
  const std::vector<Case> cases = {
      {"a writer that is gone", ".AudioSetting.txt.tmp-" + dead + "-0", false, false},
      {"another process at work", ".AudioSetting.txt.tmp-" + alive + "-0", false, true},
      {"another write of this process", ".AudioSetting.txt.tmp-" + self + "-9999", false, true},
      {"a running process's id, two days old", ".AudioSetting.txt.tmp-" + alive + "-1", true, false},
      {"another file's leftover", ".Other.txt.tmp-" + dead + "-0", false, true},
      {"not a writer's name", ".AudioSetting.txt.tmp-notes", true, true},
  };
  for (const auto& c : cases) {
    Persistent("Setting/" + c.file, Hex({1}));
    if (c.abandoned) {
      // The time is set back after the file is written, because writing would make it new again.
      const auto two_days_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
      std::filesystem::last_write_time(dir_ / "Setting" / c.file, two_days_ago);
    }
  }
  // One save faces all the files together, so each is judged with the others present.
  ASSERT_TRUE(BinaryDataMgr::GetInstance()->BinSaveTable(AudioSetting{0.5f, 0.5f, 0.5f}));
  const auto left = StrayFiles("Setting");
  for (const auto& c : cases) {
    const bool there = std::find(left.begin(), left.end(), c.file) != left.end();
    EXPECT_EQ(there, c.kept) << c.name;
  }
}

namespace {

// Builds the record by hand instead of going through AudioSetting, so that values out of range,
// NaN and infinities reach the reader as they are.
std::vector<std::byte> AudioStream(float global, float bgm, float effect) {
  NrbfClassRecord r;
  r.LibraryName = "x";
  r.ClassName = "AudioSetting";
  r.Members = {{"GloBalAudio", global}, {"BGMAudio", bgm}, {"EffectAudio", effect}};
  return WriteNrbfClass(r);
}

}  // namespace

// The duplicate-name check compared every name with every earlier one: 60,000 members took
// seconds. The count is bounded now, and the check is one lookup per name.
TEST(Nrbf, AMemberCountPastTheBoundIsRefusedAndDuplicatesAreStillFound) {
  NrbfClassRecord many;
  many.LibraryName = "x";
  many.ClassName = "AudioSetting";
  many.Members = {{"GloBalAudio", 1}, {"BGMAudio", 1}, {"EffectAudio", 1}};
  for (int i = 0; i < 60000; ++i) {
    many.Members.emplace_back("m" + std::to_string(i), 0.5f);
  }
  NrbfClassRecord at_bound = many;
  // The three volumes come first and survive the cut, followed by m0 to m1020, which makes 1,024.
  // The record therefore still loads, with the extra members ignored.
  at_bound.Members.resize(kMaxNrbfMembers);
  NrbfClassRecord duplicate_at_bound = at_bound;
  // Replaces m1020, the last name, with one seen much earlier, so the duplicate shows only if the
  // check runs to the end of the list.
  duplicate_at_bound.Members.back().first = "m5";
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
    std::string error;
  };
  const std::vector<Case> cases = {
      // the count is at byte 42: header 17, library 7, record type 1, object id 4, class name 13
      {"60,003 members", WriteNrbfClass(many),
       "byte 42: member count 60003 is above the 1024 members a settings record may have"},
      {"1,024 members", WriteNrbfClass(at_bound), "(loaded)"},
      {"a duplicate as the 1,024th", WriteNrbfClass(duplicate_at_bound), "member \"m5\" appears twice"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsError(c.bytes), c.error) << c.name;
  }
}

TEST(Nrbf, VolumesThatAreNotNumbersAreRefusedAndTheRestKeptFromZeroToOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<std::byte> bytes;
    std::string error;                  // empty when it loads
    AudioSetting loaded;                // when it loads
    std::vector<std::string> warnings;  // when it loads
  };
  // Infinities are refused and not clamped to an end of the range, and NaN has no nearest end at
  // all. Finite values outside the range are moved to 0 or 1, each with its own warning, in member
  // order.
  const std::vector<Case> cases = {
      {"not a number",
       AudioStream(0.5f, nan, 0.5f),
       "member \"BGMAudio\" is nan, not a finite number",
       {},
       {}},
      {"infinity",
       AudioStream(inf, 0.5f, 0.5f),
       "member \"GloBalAudio\" is inf, not a finite number",
       {},
       {}},
      {"minus infinity",
       AudioStream(0.5f, 0.5f, -inf),
       "member \"EffectAudio\" is -inf, not a finite number",
       {},
       {}},
      {"below 0 and above 1",
       AudioStream(-0.25f, 1.5f, 0.5f),
       "",
       {0, 1, 0.5f},
       {"member \"GloBalAudio\" is -0.25, outside 0 to 1; using 0",
        "member \"BGMAudio\" is 1.5, outside 0 to 1; using 1"}},
      {"the ends and between", AudioStream(0, 1, 0.3f), "", {0, 1, 0.3f}, {}},
  };
  for (const auto& c : cases) {
    std::string error;
    std::vector<std::string> warnings;
    const auto s = SettingsFromNrbf<AudioSetting>(c.bytes, &error, &warnings);
    if (!c.error.empty()) {
      EXPECT_FALSE(s.has_value()) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(s.has_value()) << c.name << ": " << error;
    EXPECT_EQ(*s, c.loaded) << c.name;
    // Comparing the whole list also proves that exactly 0 and exactly 1 bring no warning.
    EXPECT_EQ(warnings, c.warnings) << c.name;
  }
}

TEST_F(SettingsStoreTest, AVolumeOutsideZeroToOneIsClampedWithAWarningThatNamesTheFile) {
  Persistent("Setting/AudioSetting.txt", AudioStream(0.5f, 0.5f, 7));
  engine::LogCapture log;
  EXPECT_EQ(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>(), (AudioSetting{0.5f, 0.5f, 1}));
  // The store puts the file's path before the codec's message. Since all captured lines are
  // compared, the load may log nothing besides this one warning.
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"warning: " + (dir_ / "Setting" / "AudioSetting.txt").string() +
                                     ": member \"EffectAudio\" is 7, outside 0 to 1; using 1"});
}
