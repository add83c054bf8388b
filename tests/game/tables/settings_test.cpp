#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/tables/atomic_file.h"
#include "game/tables/audio_setting.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/nrbf.h"
#include "game/tables/settings_codec.h"
#include "table_env.h"
#include "test_bytes.h"

namespace {

// Written by a standard MS-NRBF implementation: 0.75, 0.5 and 0.3 under this library name.
constexpr std::string_view kFixtureLibrary = "nrbf, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<std::byte> Fixture() {
  auto bytes =
      ReadWholeFile(std::filesystem::path(TABLES_TEST_DATA) / "audio-setting-075-05-03.nrbf", nullptr);
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::byte>{});
}

std::string SettingsError(const std::vector<std::byte>& bytes) {
  std::string error;
  if (SettingsFromNrbf<AudioSetting>(bytes, &error)) {
    return "(loaded)";
  }
  return error;
}

class SettingsStoreTest : public TableEnv {};

}  // namespace

TEST(Nrbf, TheStandardImplementationsFileLoads) {
  std::string error;
  const auto s = SettingsFromNrbf<AudioSetting>(Fixture(), &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->GloBalAudio, 0.75f);
  EXPECT_EQ(s->BGMAudio, 0.5f);
  EXPECT_EQ(s->EffectAudio, 0.3f);
}

// No standard implementation can be installed here, so our writer is held byte for byte to
// the structure of the standard one's file.
TEST(Nrbf, OurWriterMatchesTheStandardImplementationByteForByte) {
  const AudioSetting s{0.75f, 0.5f, 0.3f};
  EXPECT_EQ(SettingsToNrbf(s, kFixtureLibrary), Fixture());
}

TEST(Nrbf, MembersAreReadByNameAndAnyLibraryNameIsAccepted) {
  NrbfClassRecord r;
  r.LibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  r.ClassName = "Game.Settings.AudioSetting";
  r.Members = {{"EffectAudio", 0.1f}, {"Unused", 9}, {"GloBalAudio", 0.2f}, {"BGMAudio", 0.4f}};
  std::string error;
  const auto s = SettingsFromNrbf<AudioSetting>(WriteNrbfClass(r), &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(*s, (AudioSetting{0.2f, 0.4f, 0.1f}));

  // A library name of 200 bytes takes a two-byte length.
  r.LibraryName = std::string(200, 'L');
  EXPECT_TRUE(SettingsFromNrbf<AudioSetting>(WriteNrbfClass(r), &error).has_value()) << error;
}

TEST(Nrbf, AnythingElseIsRefusedWithItsReason) {
  const auto fixture = Fixture();
  ASSERT_EQ(fixture.size(), 160u);
  auto set = [&fixture](std::initializer_list<std::pair<std::size_t, int>> changes) {
    auto b = fixture;
    for (const auto& [at, value] : changes) {
      b[at] = static_cast<std::byte>(value);
    }
    return b;
  };
  auto cut = [&fixture](std::size_t n) {
    return std::vector<std::byte>(fixture.begin(), fixture.begin() + n);
  };
  auto then = [&fixture](std::size_t n, std::initializer_list<int> extra) {
    auto b = std::vector<std::byte>(fixture.begin(), fixture.begin() + n);
    for (int e : extra) {
      b.push_back(static_cast<std::byte>(e));
    }
    return b;
  };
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

TEST_F(SettingsStoreTest, PersistentSettingsComeFirstThenTheBuiltInDefault) {
  auto* mgr = BinaryDataMgr::GetInstance();
  {
    engine::LogCapture log;
    EXPECT_FALSE(mgr->BinLoadTable<AudioSetting>().has_value());
    EXPECT_TRUE(log.Contains("加载路径Setting/AudioSetting"));
  }
  Builtin("Setting/AudioSetting", SettingsToNrbf(AudioSetting{1, 1, 1}));
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{1, 1, 1}));
  Persistent("Setting/AudioSetting.txt", Fixture());
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.75f, 0.5f, 0.3f}));
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBackAndFailuresKeepTheOldFile) {
  auto* mgr = BinaryDataMgr::GetInstance();
  ASSERT_TRUE(mgr->BinSaveTable(AudioSetting{0.2f, 0.4f, 0.6f}));
  EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.2f, 0.4f, 0.6f}));
  for (auto step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::WriteData, AtomicWriteStep::SyncFile,
                    AtomicWriteStep::Rename}) {
    SetAtomicWriteFaultForTests([step](AtomicWriteStep at) { return at != step; });
    engine::LogCapture log;
    EXPECT_FALSE(mgr->BinSaveTable(AudioSetting{0, 0, 0})) << static_cast<int>(step);
    SetAtomicWriteFaultForTests({});
    EXPECT_EQ(mgr->BinLoadTable<AudioSetting>(), (AudioSetting{0.2f, 0.4f, 0.6f})) << static_cast<int>(step);
    EXPECT_TRUE(StrayFiles("Setting").empty()) << static_cast<int>(step);
  }
}

TEST_F(SettingsStoreTest, ACorruptPersistentFileIsReportedWithItsPath) {
  Persistent("Setting/AudioSetting.txt", Hex({0, 1, 2}));
  engine::LogCapture log;
  EXPECT_FALSE(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>().has_value());
  EXPECT_TRUE(log.Contains((dir_ / "Setting" / "AudioSetting.txt").string() +
                           ": byte 1: the stream ends inside the serialization header"));
}

TEST_F(SettingsStoreTest, TheNextWriteClearsTheTemporaryFileOfAKilledWriter) {
  Persistent("Setting/AudioSetting.txt", Fixture());
  Persistent("Setting/.AudioSetting.txt.tmp-999-0", Hex({1, 2, 3}));  // left by a writer that died
  Persistent("Setting/.Other.txt.tmp-999-0", Hex({1}));               // another file's: not ours to touch
  ASSERT_TRUE(BinaryDataMgr::GetInstance()->BinSaveTable(AudioSetting{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(StrayFiles("Setting"), std::vector<std::string>{".Other.txt.tmp-999-0"});
}
