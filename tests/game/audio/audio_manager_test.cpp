/*
 * Runs the audio manager and the scene music players in a real world with no sound device, and
 * checks sources, volumes and log lines after simulated frames. A typical test stores volumes,
 * boots the manager, asks for clips, steps the clock and then reads the music source or the effect
 * lists. Volumes must be stored before Boot, because the manager reads them as it starts. The
 * manager's sources and lists are reached through static functions, so table tests call NewRun for
 * each row to begin with a new world. Settings live in a temporary folder that outlasts a run but
 * not a test.
 */
#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/installation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "engine/tween/tween_runner.h"
#include "game/audio/audio_players.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"
#include "game/tables/settings_codec.h"

using namespace torchfall;

namespace {

using State = AudioManager::AudioState;

// Clip lengths and request times in the tests are counted in this step, for example 3 frames for
// 0.06 s; a different step would move requests across the limits they probe.
constexpr float kStep = 0.02f;  // one frame

// The view's length leaves out the terminating zero of a literal, so the bytes are exactly the
// characters written.
std::vector<std::byte> Bytes(std::string_view text) {
  const auto* p = reinterpret_cast<const std::byte*>(text.data());
  return {p, p + text.size()};
}

// Written by a standard MS-NRBF implementation: GloBalAudio 0.75, BGMAudio 0.5, EffectAudio 0.3.
std::vector<std::byte> OtherImplementationsFile() {
  auto bytes = ReadWholeFile(std::filesystem::path(AUDIO_TEST_DATA) / "audio-setting-075-05-03.nrbf",
                             std::size_t{64} << 20, nullptr);
  // An ASSERT needs a function that returns void, so a failed read is recorded here and an empty
  // stream goes back to the caller.
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::byte>{});
}

// A world with no sound device, a fresh persistent folder and the built-in default volumes.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it has to be a writable copy and not a
    // pointer to the literal.
    char pattern[] = "/tmp/torchfall-audio-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    NewRun();
  }
  void TearDown() override {
    // The loop was built on the world, so it goes first; the folder is removed only when neither
    // is left. The error code overload keeps a failed removal from throwing.
    loop_.reset();
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A new world: a new game reading the same folder.
  void NewRun() {
    loop_.reset();
    world_.reset();
    world_.emplace();
    loop_.emplace(*world_);
    BinaryDataMgr::SetPersistentDataPath(dir_);
    // The loader holds its own share of the map, so the map lives as long as the loader does. Both
    // see the same map, so an entry a test changes later is what the next load finds.
    auto builtin = builtin_;
    SetBuiltinBytesLoader([builtin](std::string_view path) -> std::optional<std::vector<std::byte>> {
      const auto it = builtin->find(std::string(path));
      return it == builtin->end() ? std::nullopt : std::optional(it->second);
    });
  }
  // The manager as the boot scene has it, after its first frame.
  AudioManager* Boot() {
    auto* manager = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // A frame of zero seconds lets the manager start while the clock stays where it was, so later
    // frame counts begin from zero.
    loop_->RunFrame(0);
    return manager;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop_->RunFrame(kStep);
    }
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Store(const AudioSetting& s) { ASSERT_TRUE(BinaryDataMgr::GetInstance()->BinSaveTable(s)); }
  [[nodiscard]] std::filesystem::path SettingFile() const { return dir_ / "Setting" / "AudioSetting.txt"; }
  static engine::ClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, seconds);
  }
  // Counts the components on the object, so playing sources and spares are both included.
  static std::size_t EffectSources() {
    return AudioManager::EffectAudioManager()->GetComponents<engine::AudioSource>().size();
  }
  static std::vector<float> ActiveVolumes(const engine::ClipPtr& clip) {
    std::vector<float> volumes;
    // The volumes keep the order of the active list, so an index in a test's expectation names a
    // position in that list.
    for (const auto& s : AudioManager::EffectAudioPlay().Actives[clip]) {
      volumes.push_back(s->GetVolume());
    }
    return volumes;
  }

  // Declared before the world and the loop, so it is destroyed after them and no device can appear
  // while they are being torn down.
  engine::Installation<engine::AudioDevice> no_device_{nullptr};
  std::filesystem::path dir_;
  std::optional<engine::World> world_;
  std::optional<engine::FrameLoop> loop_;
  std::shared_ptr<std::map<std::string, std::vector<std::byte>>> builtin_ =
      std::make_shared<std::map<std::string, std::vector<std::byte>>>(
          std::map<std::string, std::vector<std::byte>>{
              {"Setting/AudioSetting", SettingsToNrbf(AudioSetting{})}});
};

void ExpectVolumes(const std::vector<float>& got, const std::vector<float>& want, const std::string& name) {
  // The sizes must match before the loop, which indexes `want` by the length of `got`.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], 1e-6f) << name << ", source " << i;
  }
}

}  // namespace

TEST_F(AudioManagerTest, EffectRequestsShareAPoolPerClip) {
  // Stored volumes 0.8 overall and 0.5 for effects: a plain effect plays at 0.4.
  struct Case {
    std::string name;
    float clip_seconds;
    std::vector<int> request_frames;  // frames of 0.02 s from the first request
    std::size_t sources;              // made under "EffectAudioManager"
    std::vector<float> active_volumes;
    int restarted = -1;  // the active source that the last request started over
  };
  const float plain = 0.4f;
  // The guard lies between two and three frames: 0.04 s is dropped, 0.06 s plays. In the last case
  // the first copy runs from 0 to 0.3 s and the second from 0.2 to 0.5 s. The request at 0.4 s
  // finds the first ended and reuses its source, now behind the second in the list, at 0.4 / 1.2 =
  // 0.333. The seventh request at 0.36 s still gives 0.4 / 2, so the reduction is taken from the
  // plain volume and does not build up.
  const std::vector<Case> cases = {
      {"two requests in one frame play once", 1, {0, 0}, 1, {plain}},
      {"a request 0.04 s after the last is dropped", 1, {0, 2}, 1, {plain}},
      {"a request 0.06 s after the last gets a new source at the plain volume", 1, {0, 3}, 2, {plain, plain}},
      {"six requests 0.06 s apart: five sources, the sixth restarts the first at half",
       2,
       {0, 3, 6, 9, 12, 15},
       5,
       {plain / 2, plain, plain, plain, plain},
       0},
      {"a seventh restarts the first again, quieter by the five sounding",
       2,
       {0, 3, 6, 9, 12, 15, 18},
       5,
       {plain / 2, plain, plain, plain, plain},
       0},
      {"after every copy has ended a spare is reused at the plain volume", 0.1f, {0, 25}, 1, {plain}},
      {"a spare reused while one copy sounds is quieter by 1 / 1.2",
       0.3f,
       {0, 10, 20},
       2,
       {plain, plain / 1.2f},
       1},
  };
  for (const Case& c : cases) {
    NewRun();
    Store({0.8f, 1, 0.5f});
    AudioManager* manager = Boot();
    const engine::ClipPtr clip = Clip("合成音", c.clip_seconds);
    int frame = 0;
    for (int at : c.request_frames) {
      // Request frames count from the first request and must not decrease, so the difference is
      // what is left to run. Zero runs no frame and puts both requests in the same one.
      Frames(at - frame);
      frame = at;
      manager->AudioPlay(clip, State::特效, 1);
    }
    // No frame runs after the last request, so volumes and play times are read just as AudioPlay
    // left them; that is why a restarted source can be compared with exactly 0.
    EXPECT_EQ(EffectSources(), c.sources) << c.name;
    ExpectVolumes(ActiveVolumes(clip), c.active_volumes, c.name);
    const auto& actives = AudioManager::EffectAudioPlay().Actives[clip];
    for (std::size_t i = 0; i < actives.size(); ++i) {
      EXPECT_TRUE(actives[i]->IsPlaying()) << c.name << ", source " << i;
      // The default of -1 matches no index, so cases without a restart skip the time check.
      if (static_cast<int>(i) == c.restarted) {
        EXPECT_EQ(actives[i]->GetTime(), 0.0f) << c.name << ": source " << i << " was not started over";
      }
    }
  }
}

TEST_F(AudioManagerTest, EachClipHasItsOwnGuardAndPool) {
  AudioManager* manager = Boot();
  const engine::ClipPtr click = Clip("按钮点击音", 0.2f);
  const engine::ClipPtr merge = Clip("合成音", 0.2f);
  manager->AudioPlay(click, State::特效, 1);
  manager->AudioPlay(merge, State::特效, 1);
  // Repeats `click` within one frame: the guard must drop it although another clip was requested
  // in between.
  manager->AudioPlay(click, State::特效, 1);
  EXPECT_EQ(AudioManager::EffectAudioPlay().Actives[click].size(), 1u);
  EXPECT_EQ(AudioManager::EffectAudioPlay().Actives[merge].size(), 1u);
  EXPECT_EQ(AudioManager::EffectAudioPlay().InActives.count(merge), 1u) << "a clip gets both lists at once";
  // Music and effects share the guard: the same clip as music in the same frame is dropped.
  manager->AudioPlay(click, State::BGM, 1);
  EXPECT_NE(AudioManager::BGMAudioManager().audioSource->GetClip(), click);
}

TEST_F(AudioManagerTest, VolumeChangesActOnWhatIsSounding) {
  struct Case {
    std::string name;
    AudioSetting before;
    AudioSetting after;
    float music_factor;
    float music_before;
    float music_after;
    float effects_after;  // every active effect source, the crowd factor gone
  };
  // Music plays at overall times music volume times the track's factor: 0.5 x 1 x 0.5 = 0.25 in
  // the third case. The first case stores the same values again; a refresh that multiplied the
  // current 0.4 by the factor once more would give 0.2.
  const std::vector<Case> cases = {
      {"music at factor 0.5 and music volume 0.8 plays at 0.4 and keeps its factor",
       {1, 0.8f, 1},
       {1, 0.8f, 1},
       0.5f,
       0.4f,
       0.4f,
       1},
      {"a lower music volume keeps the track's factor", {1, 0.8f, 1}, {1, 0.6f, 1}, 0.5f, 0.4f, 0.3f, 1},
      {"the overall volume scales music and effects", {1, 1, 1}, {0.5f, 1, 0.4f}, 0.5f, 0.5f, 0.25f, 0.2f},
      {"silence", {1, 1, 1}, {0, 1, 1}, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    NewRun();
    Store(c.before);
    AudioManager* manager = Boot();
    const engine::ClipPtr music = Clip("Battle", 30);
    const engine::ClipPtr hit = Clip("射箭音", 2);
    const engine::ClipPtr short_one = Clip("按钮点击音", 0.05f);
    manager->AudioPlay(music, State::BGM, c.music_factor);
    engine::AudioSource* music_source = AudioManager::BGMAudioManager().audioSource.Get();
    EXPECT_NEAR(music_source->GetVolume(), c.music_before, 1e-6f) << c.name;
    manager->AudioPlay(short_one, State::特效, 1);
    // Six requests 0.06 s apart leave five copies sounding, the first of them restarted at a
    // reduced volume. All are still playing after these 0.36 s because the clip lasts 2 s, so the
    // refresh has an uneven set to level out.
    for (int i = 0; i < 6; ++i) {
      manager->AudioPlay(hit, State::特效, 1);
      Frames(3);
    }
    // The short clip has ended; the next request sets its source aside as a spare.
    manager->AudioPlay(Clip("爆炸声", 1), State::特效, 1);
    // Stops the test if no spare was set aside, since front() on an empty list is undefined.
    ASSERT_EQ(AudioManager::EffectAudioPlay().InActives[short_one].size(), 1u) << c.name;
    engine::AudioSource* spare = AudioManager::EffectAudioPlay().InActives[short_one].front().Get();
    const float spare_volume = spare->GetVolume();

    Store(c.after);
    manager->AudioVolumeRefresh();
    EXPECT_EQ(manager->Setting, c.after) << c.name;
    EXPECT_NEAR(music_source->GetVolume(), c.music_after, 1e-6f) << c.name;
    // The factor is kept apart from the source's volume, so a later refresh can work the volume
    // out afresh.
    EXPECT_EQ(AudioManager::BGMAudioManager().m_Audio, c.music_factor) << c.name;
    ExpectVolumes(ActiveVolumes(hit), std::vector<float>(5, c.effects_after), c.name);
    EXPECT_EQ(spare->GetVolume(), spare_volume) << c.name << ": a spare gets its volume when next used";
  }
}

TEST_F(AudioManagerTest, ANewVolumeActsAtOnceAndIsStored) {
  const std::vector<std::pair<std::string, bool>> cases = {{"stored", true},
                                                           {"the store cannot be written", false}};
  for (const auto& [name, writable] : cases) {
    NewRun();
    AudioManager* manager = Boot();
    const engine::ClipPtr music = Clip("Title", 30);
    manager->AudioPlay(music, State::BGM, 0.5f);
    // The folder still holds what the first row stored. It has to go before a plain file can take
    // its name, and with it gone the final load can only find the built-in default.
    if (!writable) {
      // A file where the settings folder should be: nothing can be written under it.
      std::filesystem::remove_all(dir_ / "Setting");
      ASSERT_TRUE(WriteFileAtomically(dir_ / "Setting", Bytes("in the way"), nullptr));
    }
    engine::LogCapture log;
    manager->SaveAndApplySetting({1, 0.6f, 1});
    // The new music volume times the track's factor, 0.6 x 0.5 = 0.3, is expected in both rows: a
    // failed write must not hold back the change in sound.
    EXPECT_NEAR(AudioManager::BGMAudioManager().audioSource->GetVolume(), 0.3f, 1e-6f) << name;
    EXPECT_EQ(log.Contains("AudioSetting not saved"), !writable) << name;
    EXPECT_EQ(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>(),
              (writable ? AudioSetting{1, 0.6f, 1} : AudioSetting{}))
        << name << ": the built-in default is read when nothing could be stored";
  }
}

TEST_F(AudioManagerTest, TheStoredVolumesAreReadAtStart) {
  struct Case {
    std::string name;
    std::optional<std::vector<std::byte>> file;  // the persistent settings file, if any
    bool builtin_default;
    AudioSetting expected;
    std::string log_line;        // a fragment of a line that must be logged
    bool set_aside;              // the unreadable file is kept beside, its bytes intact
    std::uintmax_t grow_to = 0;  // the file is then made this long (sparse: nothing is written)
  };
  const std::vector<std::byte> stream = OtherImplementationsFile();
  // Cutting the valid stream in the middle gives a file that begins correctly and then ends too
  // early.
  const std::vector<std::byte> half(stream.begin(),
                                    stream.begin() + static_cast<std::ptrdiff_t>(stream.size() / 2));
  const std::string file = SettingFile().string();
  // In the out of range row 4 becomes 1, -1 becomes 0 and 0.5 is kept, and the file stays in place
  // because it could be read. Rows that set the file aside expect the defaults. The last row grows
  // a valid stream to 2^32 = 4294967296 bytes, the count its log line names; the shift is done in
  // uintmax_t because a 32-bit int cannot hold it.
  const std::vector<Case> cases = {
      {"a file written by another implementation", stream, true, {0.75f, 0.5f, 0.3f}, "", false},
      {"a stored 0.3", SettingsToNrbf(AudioSetting{1, 1, 0.3f}), true, {1, 1, 0.3f}, "", false},
      {"out of range values are clamped",
       SettingsToNrbf(AudioSetting{4, -1, 0.5f}),
       true,
       {1, 0, 0.5f},
       file + ": member \"GloBalAudio\" is 4, outside 0 to 1",
       false},
      {"no file yet", std::nullopt, true, {1, 1, 1}, file + " is not there yet", false},
      {"no file and no built-in default",
       std::nullopt,
       false,
       {1, 1, 1},
       "加载路径Setting/AudioSetting",
       false},
      {"a cut-off stream", half, true, {1, 1, 1}, file + ": ", true},
      {"a hex dump where the stream should be",
       Bytes("00000000: 3030 3030 3030 3030 3a20 3233\n"),
       true,
       {1, 1, 1},
       file + ": ",
       true},
      {"an empty file", std::vector<std::byte>{}, true, {1, 1, 1}, file + ": ", true},
      {"a file of 4 GiB is not read",
       stream,
       true,
       {1, 1, 1},
       file + ": 4294967296 bytes, more than a settings file holds",
       true,
       std::uintmax_t{1} << 32},
  };
  for (const Case& c : cases) {
    // Clears what the previous row stored or set aside, so the count of files set aside below
    // belongs to this row alone.
    std::filesystem::remove_all(dir_);
    builtin_->clear();
    if (c.builtin_default) {
      (*builtin_)["Setting/AudioSetting"] = SettingsToNrbf(AudioSetting{});
    }
    NewRun();
    if (c.file) {
      std::filesystem::create_directories(dir_ / "Setting");
      ASSERT_TRUE(WriteFileAtomically(SettingFile(), *c.file, nullptr)) << c.name;
      if (c.grow_to > 0) {
        std::filesystem::resize_file(SettingFile(), c.grow_to);
      }
    }
    // An unrelated file in the folder beside the settings: replacing a bad settings file must
    // leave it untouched.
    const std::vector<std::byte> table = Bytes("a table copy that must survive");
    std::filesystem::create_directories(dir_ / "Data");
    ASSERT_TRUE(WriteFileAtomically(dir_ / "Data" / "EnemyData.txt", table, nullptr));
    // The capture has to begin before Boot, because the settings are read and their messages
    // written there.
    engine::LogCapture log;
    AudioManager* manager = Boot();
    EXPECT_EQ(manager->Setting, c.expected) << c.name;
    // An empty fragment asks for nothing; it does not require the log to be silent.
    if (!c.log_line.empty()) {
      EXPECT_TRUE(log.Contains(c.log_line)) << c.name << ": no line with \"" << c.log_line << "\" in\n"
                                            << ::testing::PrintToString(log.Texts());
    }
    EXPECT_EQ(ReadWholeFile(dir_ / "Data" / "EnemyData.txt", std::size_t{64} << 20, nullptr), table)
        << c.name;
    std::vector<std::filesystem::path> aside;
    std::error_code ec;
    // In the rows without a file the Setting folder may not exist. With the error code the
    // iterator then equals the end and the loop finds nothing, where the other overload would
    // throw.
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "Setting", ec)) {
      if (e.path().filename().string().starts_with("AudioSetting.txt.broken-")) {
        aside.push_back(e.path());
      }
    }
    if (c.set_aside) {
      ASSERT_EQ(aside.size(), 1u) << c.name;
      // The grown file is compared by size only, which avoids reading 4 GiB back.
      if (c.grow_to > 0) {
        EXPECT_EQ(std::filesystem::file_size(aside.front()), c.grow_to) << c.name;
      } else {
        // Both sides are optionals, so a read that fails cannot pass for the expected bytes, not
        // even for the empty file.
        EXPECT_EQ(ReadWholeFile(aside.front(), std::size_t{64} << 20, nullptr), c.file) << c.name;
      }
      EXPECT_TRUE(log.Contains("moved the file aside to " + aside.front().string())) << c.name;
      EXPECT_EQ(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>(), AudioSetting{})
          << c.name << ": the defaults are stored in its place";
    } else {
      EXPECT_TRUE(aside.empty()) << c.name;
    }
  }
}

TEST_F(AudioManagerTest, AVolumeStoredInOneRunIsReadInTheNext) {
  Boot()->SaveAndApplySetting({0.9f, 0.7f, 0.3f});
  // The first manager's world ends here, so the folder is the only way the three volumes can reach
  // the second.
  NewRun();
  EXPECT_EQ(Boot()->Setting, (AudioSetting{0.9f, 0.7f, 0.3f}));
}

TEST_F(AudioManagerTest, AMissingClipIsReportedAndPlaysNothing) {
  AudioManager* manager = Boot();
  for (State state : {State::BGM, State::特效}) {
    // A new capture for each state, so the single expected line must come from this one request.
    engine::LogCapture log;
    manager->AudioPlay(nullptr, state, 1);
    ASSERT_EQ(log.Lines().size(), 1u) << static_cast<int>(state);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "传入音频为空值");
    EXPECT_FALSE(AudioManager::BGMAudioManager().audioSource->IsPlaying());
    // A null clip must not leave an entry of its own in the effect lists.
    EXPECT_TRUE(AudioManager::EffectAudioPlay().Actives.empty());
  }
}

TEST_F(AudioManagerTest, TheMusicSourceLoopsAndANewTrackReplacesTheOld) {
  AudioManager* manager = Boot();
  const engine::ClipPtr title = Clip("Title", 0.5f);
  const engine::ClipPtr battle = Clip("Battle", 0.5f);
  manager->AudioPlay(title, State::BGM, 1);
  // 60 frames are 1.2 s, more than two lengths of the 0.5 s clip, so a source that did not loop
  // would have stopped.
  Frames(60);
  engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  EXPECT_TRUE(music->IsPlaying()) << "the music loops its clip";
  EXPECT_EQ(music->gameObject()->GetName(), "BGMAudioManager");
  EXPECT_EQ(music->gameObject()->GetParent(), manager->gameObject());
  manager->AudioPlay(battle, State::BGM, 1);
  // The pointer was taken before the second request, so this also shows that the new track uses
  // the same source and does not add one.
  EXPECT_EQ(music->GetClip(), battle);
  EXPECT_EQ(music->GetTime(), 0.0f);
}

TEST_F(AudioManagerTest, SceneMusicStartsWithItsScene) {
  struct Case {
    std::string name;
    bool manager;
    std::vector<engine::ClipPtr> list;  // an AudioBGMPlayer's list; empty: an AudioPlay with `one`
    engine::ClipPtr one;
    float factor;  // the player's Audio_Volume
    float volume;  // of the music, at music volume 0.8
    std::string log_line;
  };
  const engine::ClipPtr a = Clip("TitleA", 40);
  const engine::ClipPtr b = Clip("TitleB", 40);
  // Music volume 0.8 times the factor gives 0.4 at factor 0.5 and 0.8 at factor 1. A volume of 0
  // marks a row in which nothing may play.
  const std::vector<Case> cases = {
      {"a music player plays a track of its list at its factor", true, {a, b}, nullptr, 0.5f, 0.4f, ""},
      {"AudioPlay plays its clip at factor 1", true, {}, a, 1, 0.8f, ""},
      {"an empty list plays nothing",
       true,
       {},
       nullptr,
       1,
       0,
       "AudioBGMPlayer on \"Music\": l_AudioClips is empty"},
      {"a scene started without the boot scene has no manager",
       false,
       {a},
       nullptr,
       1,
       0,
       "AudioBGMPlayer on \"Music\": no AudioManager in this run"},
  };
  for (const Case& c : cases) {
    NewRun();
    Store({1, 0.8f, 1});
    if (c.manager) {
      Boot();
    }
    engine::LogCapture log;
    engine::GameObject* holder = engine::GameObject::Create("Music");
    // Clip, list and factor are filled in before the first frame, which is when the components
    // start and read them.
    if (c.one) {
      holder->AddComponent<AudioPlay>()->clip = c.one;
    } else {
      auto* player = holder->AddComponent<AudioBGMPlayer>();
      player->l_AudioClips = c.list;
      player->Audio_Volume = c.factor;
    }
    Frames(1);
    engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
    if (c.volume > 0) {
      ASSERT_NE(music, nullptr) << c.name;
      EXPECT_TRUE(music->IsPlaying()) << c.name;
      // Any track of the list may be the one picked, so the check is for membership.
      const std::vector<engine::ClipPtr> allowed = c.one ? std::vector{c.one} : c.list;
      EXPECT_NE(std::ranges::find(allowed, music->GetClip()), allowed.end()) << c.name;
      EXPECT_NEAR(music->GetVolume(), c.volume, 1e-6f) << c.name;
    } else {
      // Without a manager there may be no music source at all, so the pointer is tested before it
      // is used.
      EXPECT_TRUE(music == nullptr || !music->IsPlaying()) << c.name;
    }
    if (!c.log_line.empty()) {
      EXPECT_TRUE(log.Contains(c.log_line)) << c.name << ": no line with \"" << c.log_line << "\" in\n"
                                            << ::testing::PrintToString(log.Texts());
    }
  }
}

TEST_F(AudioManagerTest, TheMusicPlayerPicksTheNextTrackWhenOneHasPlayedThrough) {
  Boot();
  const engine::ClipPtr a = Clip("BattleA", 0.4f);
  const engine::ClipPtr b = Clip("BattleB", 0.6f);
  const engine::Random::State game_draws = engine::Random::GetState();
  engine::GameObject* holder = engine::GameObject::Create("Music");
  holder->AddComponent<AudioBGMPlayer>()->l_AudioClips = {a, b};
  Frames(1);
  engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  // A pick shows as the clip entering the re-trigger guard; the music source's own loop does not.
  std::vector<engine::ClipPtr> picks = {music->GetClip()};
  double track_started = world_->GetClock().time;
  // The first pick was made in the frame just run, so the guard still holds its clip. Starting
  // with true keeps that pick from being counted twice.
  bool guarded = true;
  // Eleven further picks of at most 0.6 s take under 7 s, even with a frame lost at each. The
  // limit of 600 frames is 12 s and ends the loop if picking stops.
  for (int frame = 0; frame < 600 && picks.size() < 12; ++frame) {
    Frames(1);
    const bool now = !AudioManager::PlayingClip().empty();
    // The guard going from empty to filled marks a pick. It clears within a few frames, well
    // before the shorter 0.4 s track ends, so the same track picked twice running is still seen as
    // two picks.
    if (now && !guarded) {
      const double played = world_->GetClock().time - track_started;
      // A pick is noticed only at a frame's end, so the measured time may be off by one step.
      EXPECT_NEAR(played, picks.back()->GetLength(), kStep + 1e-4) << "pick " << picks.size();
      EXPECT_EQ(music->GetTime(), 0.0f) << "pick " << picks.size() << " starts from the beginning";
      track_started = world_->GetClock().time;
      picks.push_back(music->GetClip());
    }
    guarded = now;
  }
  ASSERT_EQ(picks.size(), 12u);
  EXPECT_NE(std::ranges::find(picks, a), picks.end()) << "both tracks come up";
  EXPECT_NE(std::ranges::find(picks, b), picks.end()) << "both tracks come up";
  EXPECT_EQ(engine::Random::GetState(), game_draws) << "the music draws nothing from the game's generator";

  // The player goes with its scene, and its timer with it; the last track loops on.
  engine::Destroy(holder);
  // 1.2 s is twice the longer track, enough for a timer left behind to have picked again.
  Frames(60);
  EXPECT_EQ(engine::TweenRunner::Current().ActiveCount(), 0u) << "nothing is left to pick the next track";
  EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioManagerTest, HeldMusicFadesOutAndBackWhileItsTrackPlaysOn) {
  // Music at factor 0.5 and music volume 0.8: 0.4 in full. The fade takes half a second, 25
  // frames; ten frames are two fifths of it.
  struct Step {
    std::string name;
    std::function<void(AudioManager&)> act;
    int frames;
    float volume;
  };
  const engine::ClipPtr first = Clip("BattleA", 60);
  const engine::ClipPtr second = Clip("BattleB", 60);
  // Ten of 25 frames into the hold leave 0.4 x 3/5 = 0.24. While held, the stored music volume
  // becomes 0.5 and the new track has factor 1, so the full volume is now 0.5, and ten frames
  // after release give 0.5 x 2/5 = 0.2.
  const std::vector<Step> steps = {
      {"playing", [](AudioManager&) {}, 1, 0.4f},
      {"held, two fifths into the fade", [](AudioManager&) { AudioManager::HoldMusic(true); }, 10, 0.24f},
      {"held, past the fade", [](AudioManager&) {}, 20, 0},
      {"a volume refresh while held stays silent",
       [this](AudioManager& m) {
         Store({1, 0.5f, 1});
         m.AudioVolumeRefresh();
       },
       0, 0},
      {"a new track while held starts silent",
       [&second](AudioManager& m) { m.AudioPlay(second, State::BGM, 1); }, 1, 0},
      {"released, two fifths into the fade", [](AudioManager&) { AudioManager::HoldMusic(false); }, 10, 0.2f},
      {"released, past the fade: the new volume and the new track's factor", [](AudioManager&) {}, 20, 0.5f},
      {"a refresh after the fade", [](AudioManager& m) { m.AudioVolumeRefresh(); }, 0, 0.5f},
  };
  Store({1, 0.8f, 1});
  AudioManager* manager = Boot();
  manager->AudioPlay(first, State::BGM, 0.5f);
  engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  for (const Step& step : steps) {
    step.act(*manager);
    Frames(step.frames);
    EXPECT_NEAR(music->GetVolume(), step.volume, 1e-5f) << step.name;
    EXPECT_TRUE(music->IsPlaying()) << step.name << ": the track plays on";
  }
  EXPECT_EQ(music->GetClip(), second);
}

TEST_F(AudioManagerTest, TheGameOversMusicTakesOverOnceItsStingHasRung) {
  Boot();
  const engine::ClipPtr battle_a = Clip("BattleA", 0.5f);
  const engine::ClipPtr battle_b = Clip("BattleB", 0.5f);
  const engine::ClipPtr after = Clip("BGM", 16);
  engine::GameObject* holder = engine::GameObject::Create("Music");
  holder->AddComponent<AudioBGMPlayer>()->l_AudioClips = {battle_a, battle_b};
  Frames(1);
  engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  ASSERT_TRUE(music->IsPlaying());

  // The second argument is the wait in seconds before `after` starts; the silence checks below
  // fall inside it.
  AudioBGMPlayer::SceneMusicBecomes(after, 1.5f);
  EXPECT_FALSE(music->IsPlaying()) << "the battle's track stops at once, so the sting rings alone";
  Frames(70);  // 1.4 s: a battle track would have been picked again twice by now
  EXPECT_FALSE(music->IsPlaying()) << "no battle track comes back before the game over's music";
  // Now 80 frames, 1.6 s, have passed since the call, just beyond the wait of 1.5 s.
  Frames(10);
  EXPECT_EQ(music->GetClip(), after);
  EXPECT_TRUE(music->IsPlaying());
  // Two seconds are four lengths of a battle track, so a player still picking would have replaced
  // the clip, while the 16 s track is far from its end.
  Frames(100);
  EXPECT_EQ(music->GetClip(), after) << "the scene's player has stopped picking";
}

TEST_F(AudioManagerTest, TheGameOversMusicDoesNotFollowTheSceneOut) {
  Boot();
  const engine::ClipPtr after = Clip("BGM", 16);
  engine::GameObject* holder = engine::GameObject::Create("Music");
  holder->AddComponent<AudioBGMPlayer>()->l_AudioClips = {Clip("BattleA", 30)};
  Frames(1);
  AudioBGMPlayer::SceneMusicBecomes(after, 1.5f);
  // The player goes back to the title before the sting has rung: the title's music stays.
  engine::Destroy(holder);
  const engine::ClipPtr title = Clip("TitleA", 30);
  Frames(1);
  AudioManager::GetInstance()->AudioPlay(title, State::BGM, 1);
  Frames(100);
  EXPECT_EQ(AudioManager::BGMAudioManager().audioSource->GetClip(), title);
}
