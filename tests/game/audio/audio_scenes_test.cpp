// The game's own sounds and scenes on the headless platform: every clip the game plays is
// there with a sane length, the boot scene starts the AudioManager with the stored volumes, and
// the title and the battle each put on their own music, which the next scene replaces.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/paths.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/scene/game_object.h"
#include "engine/time/frame_loop.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/selectable.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/audio/game_sounds.h"
#include "game/demo/battle_start.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"
#include "game/tables/settings_codec.h"
#include "game/triggers/scripts/combat_support.h"
#include "game/triggers/scripts/interaction_support.h"
#include "game/ui/views/start_view.h"

using namespace torchfall;

namespace torchfall {
// Failure messages show the three volumes rather than their bytes.
void PrintTo(const AudioSetting& s, std::ostream* out) {
  *out << "{" << s.GloBalAudio << ", " << s.BGMAudio << ", " << s.EffectAudio << "}";
}
}  // namespace torchfall

namespace {

// BUILT_ASSETS is a macro from the build, so the path is fixed when the test is compiled. Scene
// hands it to both the engine's and the game tables' asset lookup.
const std::filesystem::path kAssets = BUILT_ASSETS;

// The headless platform with a window focus the test moves.
class FocusPlatform final : public engine::Platform {
 public:
  // Screen size, events, clock and presenting all go through to inner_, so a scene on this
  // platform behaves as on the plain headless one. Focus, the headless flag and the name are
  // answered here.
  [[nodiscard]] engine::Vector2 GetScreenSize() const override { return inner_.GetScreenSize(); }
  bool PumpEvents(std::vector<engine::PointerEvent>& events) override { return inner_.PumpEvents(events); }
  // Answered from the flag, not from inner_, so that a test can take the focus away between two
  // frames.
  [[nodiscard]] bool HasFocus() const override { return focused_; }
  [[nodiscard]] double NowSeconds() const override { return inner_.NowSeconds(); }
  void Present() override { inner_.Present(); }
  [[nodiscard]] bool IsHeadless() const override { return true; }
  [[nodiscard]] std::string Name() const override { return "focus " + inner_.Name(); }
  void SetFocus(bool focused) { focused_ = focused; }

 private:
  engine::HeadlessPlatform inner_;
  // Starts focused, so a test that leaves SetFocus alone runs its scene as if the window were in
  // front.
  bool focused_ = true;
};

// One engine world with its loop and platform, for one simulated run of the game. The world is
// declared before the loop because members are built in declaration order and the loop is
// constructed from the world.
struct Scene {
  engine::World world;
  engine::FrameLoop loop{world};
  FocusPlatform platform;
  Scene() {
    // The service is given the address of the member itself, so a later platform.SetFocus changes
    // what the running scene is told.
    world.Service<engine::PlatformService>().Attach(&platform);
    // Two roots are set, one for the engine's resource loading and one for the game's built-in
    // tables. Both have to be in place before a scene is loaded.
    engine::Paths::SetAssetRoot(kAssets);
    SetBuiltinAssetRoot(kAssets);
  }
  // Every frame gets the same step of 0.02 s, so frame counts in the tests convert directly to
  // game time: 5 frames are 0.1 s, 25 are half a second and 40 are 0.8 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunFrame(1.0f / 50);
    }
  }
};

// A fresh persistent folder, removed with it.
struct DataFolder {
  std::filesystem::path dir;
  DataFolder() {
    // mkdtemp replaces the X's in place with the name it chose, so this has to be a writable
    // array, and dir is read from it after the call.
    char pattern[] = "/tmp/torchfall-audio-hooks-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  // Copying is ruled out because each copy's destructor would remove the same folder, taking it
  // from the one still in use.
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  ~DataFolder() {
    // With an error_code a failed removal is reported through ec. The other overload would throw,
    // and an exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// The boot scene run until the title is up, as a run starts; the run's manager.
AudioManager* BootToTitle(Scene& scene, const std::filesystem::path& data) {
  // Set before the boot scene is loaded, so that the settings it reads come from the test's
  // folder.
  BinaryDataMgr::SetPersistentDataPath(data);
  if (engine::SceneManager::LoadScene("Boot") == nullptr) {
    return nullptr;
  }
  // Waits for the title's music object, for at most 600 frames of 1/60 s, which is ten seconds of
  // game time. Tests thus do not depend on how many frames the boot takes.
  for (int frame = 0; frame < 600 && !engine::GameObject::Find("TitleMusic"); ++frame) {
    scene.loop.RunFrame(1.0f / 60);
  }
  scene.Frames(2);
  // The object is looked up again because the loop also ends when its frames run out. In that case
  // the caller gets nullptr and reports that the title never came.
  return engine::GameObject::Find("TitleMusic") != nullptr ? AudioManager::GetInstance() : nullptr;
}

engine::ClipPtr Sound(const std::string& path) { return engine::Resources().Load<engine::AudioClip>(path); }

// The music source's clip, and whether it is one of `names` (resource paths).
bool PlaysOneOf(const std::vector<std::string>& names) {
  // The source comes from the manager, not from a search of the scene, so music started outside
  // the manager would not satisfy this check.
  const engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  if (music == nullptr || !music->IsPlaying()) {
    return false;
  }
  // Each name is loaded and compared with the source's clip. This counts on a path that is loaded
  // twice giving clips that compare equal, as do the tests that look up Actives by a freshly
  // loaded clip.
  return std::ranges::any_of(names, [music](const std::string& name) {
    return engine::Resources().Load<engine::AudioClip>(name) == music->GetClip();
  });
}

}  // namespace

// Read from their headers (headless) and decoded by the mixer (on SDL's dummy driver), which
// must agree on the length, the music player timing its next pick by it. The mixer may drop
// part of a last conversion block (about 23 ms), far less than a beat.
TEST(AudioAssets, EveryClipTheGamePlaysIsThereWithASaneLength) {
  // Both bounds are in seconds and inclusive. They are wide on purpose: they catch an empty, cut
  // or mistaken file, not a small change to a sound.
  struct Case {
    std::string path;
    float shortest;
    float longest;
  };
  std::vector<Case> cases;
  for (const char* effect : {"Audio/按钮点击音", "Audio/合成音", "Audio/合成失败音", "Audio/射箭音",
                             "Audio/爆炸声", "Audio/宝石三"}) {
    cases.push_back({effect, 0.03f, 3});
  }
  // These paths are taken from the game's own constants, so a renamed sound is followed here
  // without touching the list.
  for (const std::string_view effect :
       {game_sounds::kHit, game_sounds::kHurt, game_sounds::kEnemyDeath, game_sounds::kBossDeath,
        game_sounds::kChestOpen, game_sounds::kPotionDrink, game_sounds::kCoins, game_sounds::kEquip,
        game_sounds::kSmelt, game_sounds::kLevelUp, game_sounds::kGameOver, game_sounds::kFireCrackle,
        game_sounds::kClick}) {
    cases.push_back({std::string(effect), 0.03f, 3});
  }
  // The game-over piece may be as short as 8 s, while the title and battle tracks below must last
  // at least 30 s.
  cases.push_back({std::string(game_sounds::kGameOverMusic), 8, 90});
  for (const char* track : {"Audio/Music/TitleA", "Audio/Music/TitleB", "Audio/Music/BattleA",
                            "Audio/Music/BattleB", "Audio/Music/BattleC", "Audio/Music/BattleD"}) {
    cases.push_back({track, 30, 90});
  }
  std::vector<float> headless_lengths;
  {
    // With no device installed the lengths come from the file headers alone. The enclosing block
    // ends this installation and its scene before the mixer is opened for the second pass.
    engine::Installation<engine::AudioDevice> no_device{nullptr};
    Scene scene;
    for (const Case& c : cases) {
      const engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(c.path);
      // A missing clip has to end the test here, because the second pass uses the same index for
      // cases and headless_lengths, and a gap would shift every later comparison.
      ASSERT_TRUE(clip) << c.path;
      EXPECT_GE(clip->GetLength(), c.shortest) << c.path;
      EXPECT_LE(clip->GetLength(), c.longest) << c.path;
      headless_lengths.push_back(clip->GetLength());
    }
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // SDL picks its driver when audio is opened, so the variable is set just before. The last
  // argument of setenv, 0, keeps a driver that the environment has already named.
  std::shared_ptr<engine::AudioDevice> mixer = engine::sdl::OpenAudioDevice();
  if (!mixer) {
    GTEST_SKIP() << "no audio driver, not even the dummy one";
  }
  // Installed before the Scene below is built, so that the clips it loads get device data from
  // this mixer.
  engine::Installation<engine::AudioDevice> device{mixer};
  Scene scene;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(cases[i].path);
    ASSERT_TRUE(clip && clip->DeviceData()) << cases[i].path << " does not decode";
    // The tolerance of 0.05 s is about twice the 23 ms block that the mixer may drop, so a lost
    // last block passes and a wrong length does not.
    EXPECT_NEAR(mixer->LengthOf(clip->DeviceData()), headless_lengths[i], 0.05f) << cases[i].path;
  }
}

// Follows one run from the stored settings file through the title to the battle. The file has to
// be written before Boot is loaded, and the manager found on the title is kept to compare with the
// one found in the battle.
TEST(AudioScenes, BootReadsTheStoredVolumesAndEachSceneHasItsMusic) {
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  // Declared outside the inner block, so the game's installation is still there while the scene is
  // torn down.
  const app::GameInstallation game;
  char pattern[] = "/tmp/torchfall-audio-scenes-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  {
    Scene scene;
    BinaryDataMgr::SetPersistentDataPath(dir);
    // Stored by another implementation: overall 0.75, music 0.5, effects 0.3.
    const auto stored = ReadWholeFile(std::filesystem::path(AUDIO_TEST_DATA) / "audio-setting-075-05-03.nrbf",
                                      std::size_t{64} << 20, nullptr);
    ASSERT_TRUE(stored.has_value());
    // The temporary folder is brand new and has no Setting folder yet, so it is made before the
    // file is written into it.
    std::filesystem::create_directories(dir / "Setting");
    ASSERT_TRUE(WriteFileAtomically(dir / "Setting" / "AudioSetting.txt", *stored, nullptr));

    ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr);
    for (int frame = 0; frame < 600 && !engine::GameObject::Find("TitleMusic"); ++frame) {
      scene.loop.RunFrame(1.0f / 60);
    }
    ASSERT_NE(engine::GameObject::Find("TitleMusic"), nullptr) << "the title never came";
    scene.loop.RunFrame(1.0f / 60);
    AudioManager* manager = AudioManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Setting, (AudioSetting{0.75f, 0.5f, 0.3f}));
    EXPECT_TRUE(PlaysOneOf({"Audio/Music/TitleA", "Audio/Music/TitleB"}));
    // The source's volume is the overall volume times the music volume, here 0.75 * 0.5 = 0.375.
    EXPECT_NEAR(AudioManager::BGMAudioManager().audioSource->GetVolume(), 0.75f * 0.5f, 1e-6f);

    ASSERT_NE(engine::SceneManager::LoadScene("Battle"), nullptr);
    scene.loop.RunFrame(1.0f / 60);
    scene.loop.RunFrame(1.0f / 60);
    EXPECT_EQ(AudioManager::GetInstance(), manager) << "the manager lives on across scene loads";
    // Any of the four tracks will do, since the test does not fix which one is picked, but a title
    // track still playing would fail.
    EXPECT_TRUE(PlaysOneOf(
        {"Audio/Music/BattleA", "Audio/Music/BattleB", "Audio/Music/BattleC", "Audio/Music/BattleD"}));
    // The last argument is the clip's own factor. At 1 it leaves overall times effects, 0.75 * 0.3
    // = 0.225, as the volume expected below.
    manager->AudioPlay(engine::Resources().Load<engine::AudioClip>("Audio/按钮点击音"),
                       AudioManager::AudioState::特效, 1);
    const auto& clicks = AudioManager::EffectAudioPlay()
                             .Actives[engine::Resources().Load<engine::AudioClip>("Audio/按钮点击音")];
    // Has to stop the test when it fails, because front() on an empty list is undefined.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks.front()->GetVolume(), 0.75f * 0.3f, 1e-6f);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Plays a sound along each route the game uses and checks that it ends up as one source on the
// manager's effect carrier. Every case is played twice in one frame, so the manager's guard
// against repeats is tested on every route too.
TEST(AudioHooks, TheScriptsSoundsGoThroughTheManager) {
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  const DataFolder data;
  Scene scene;
  BinaryDataMgr::SetPersistentDataPath(data.dir);
  std::filesystem::create_directories(data.dir / "Setting");
  // Stored before the boot so that the manager starts with it. Overall 0.5 times effects 0.6 gives
  // the 0.3 that each case below expects.
  ASSERT_TRUE(WriteFileAtomically(data.dir / "Setting" / "AudioSetting.txt",
                                  SettingsToNrbf(AudioSetting{0.5f, 1, 0.6f}), nullptr));
  AudioManager* manager = BootToTitle(scene, data.dir);
  ASSERT_NE(manager, nullptr) << "the title never came";
  struct Case {
    std::string name;
    std::string path;
    std::function<void(const std::string&)> play;
  };
  // Each row names a route, the clip it must sound and the call that starts it. The button's row
  // ignores the path it is handed, because a button picks its click itself, and path is then just
  // the clip to look for.
  const std::vector<Case> cases = {
      {"a behaviour script's sound", "Audio/射箭音", [](const std::string& p) { PlayScriptSound(p); }},
      {"an interaction script's sound", "Audio/合成音",
       [](const std::string& p) { interaction_support::PlaySound(p); }},
      {"the sound-playing script's drawn clip", "Audio/宝石三",
       [](const std::string& p) { interaction_support::PlayClip(Sound(p)); }},
      {"a game event's sound", std::string(game_sounds::kHit),
       [](const std::string& p) { AudioManager::PlaySound(p); }},
      {"a button's click", std::string(game_sounds::kClick),
       [](const std::string& /*unused*/) {
         // Every call makes a new button, so the second press comes from another object. The guard
         // still has to drop it, which shows that it goes by the clip and not by who asked.
         engine::GameObject::Create("Button")->AddComponent<engine::Button>()->Press();
       }},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, because sources of earlier cases can still sit on the carrier.
    // What matters is the growth by one.
    const std::size_t before =
        AudioManager::EffectAudioManager()->GetComponents<engine::AudioSource>().size();
    c.play(c.path);
    c.play(c.path);  // the same frame: the guard drops it
    const auto& actives = AudioManager::EffectAudioPlay().Actives[Sound(c.path)];
    ASSERT_EQ(actives.size(), 1u) << c.name;
    EXPECT_TRUE(actives.front()->IsPlaying()) << c.name;
    EXPECT_NEAR(actives.front()->GetVolume(), 0.5f * 0.6f, 1e-6f) << c.name << ": at the stored volumes";
    EXPECT_EQ(AudioManager::EffectAudioManager()->GetComponents<engine::AudioSource>().size(), before + 1)
        << c.name << ": one source, on the manager's carrier";
    // No object called ScriptSound and none called after the clip may turn up, so the sound was
    // not started on a game object of its own beside the carrier.
    EXPECT_EQ(engine::GameObject::Find("ScriptSound"), nullptr) << c.name;
    EXPECT_EQ(engine::GameObject::Find(Sound(c.path)->GetName()), nullptr) << c.name;
    scene.Frames(1);
  }
}

// Moves the three sliders one after another in a first run, then boots a second run on the same
// data folder. The data folder is declared outside both runs, so the saved settings outlast the
// first.
TEST(AudioHooks, TheVolumeSlidersActOnWhatIsSoundingAndTheNextRunReadsThem) {
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  const DataFolder data;
  // Opens the settings from the title by calling its handler, then gives the view 40 frames (0.8
  // s) to appear. It returns nullptr when the title or the view is not found.
  const auto open_settings = [](Scene& scene) -> SettingView* {
    engine::GameObject* title = engine::GameObject::Find("StartView");
    if (title == nullptr) {
      return nullptr;
    }
    title->GetComponent<StartView>()->OnSetting();
    scene.Frames(40);
    engine::GameObject* view = engine::GameObject::Find("SettingView");
    return view != nullptr ? view->GetComponent<SettingView>() : nullptr;
  };
  struct Case {
    std::string name;
    // Pointers to members let a row say which slider and which label it means. They are applied
    // with .* to whichever SettingView is open, so the same rows serve both runs.
    engine::Ref<engine::Slider> SettingView::*slider;
    engine::Ref<engine::RichTextLabel> SettingView::*text;
    float value;
    std::string shown;
    AudioSetting stored;
    float music;   // the title's music, at its factor 1
    float effect;  // the click still listed as sounding
  };
  // The rows build on each other and must stay in this order, each stored setting keeping the
  // earlier moves. After the last one, music is 0.5 * 0.45 = 0.225 and the click 0.5 * 0.3 = 0.15.
  const std::vector<Case> cases = {
      {"effects to 0.3",
       &SettingView::EffectVolumeSlider,
       &SettingView::EffectVolumeText,
       0.3f,
       "0.30",
       {1, 1, 0.3f},
       1,
       0.3f},
      {"music to 0.45",
       &SettingView::BGVolumeSlider,
       &SettingView::BGVolumeText,
       0.45f,
       "0.45",
       {1, 0.45f, 0.3f},
       0.45f,
       0.3f},
      {"overall to 0.5",
       &SettingView::AllVolumeSlider,
       &SettingView::AllVolumeText,
       0.5f,
       "0.50",
       {0.5f, 0.45f, 0.3f},
       0.225f,
       0.15f},
  };
  {
    Scene scene;
    AudioManager* manager = BootToTitle(scene, data.dir);
    ASSERT_NE(manager, nullptr) << "the title never came";
    SettingView* settings = open_settings(scene);
    ASSERT_NE(settings, nullptr);
    const engine::ClipPtr click = Sound("Audio/按钮点击音");
    // Started once, and no frame is run while the sliders move, so this same click stays listed
    // and each case can check the volume of a sound that is already playing.
    manager->AudioPlay(click, AudioManager::AudioState::特效, 1);
    for (const Case& c : cases) {
      (settings->*c.slider)->SetValue(c.value);
      EXPECT_EQ((settings->*c.text)->GetText(), c.shown) << c.name;
      EXPECT_EQ(settings->AudioSettingData, c.stored) << c.name;
      // Loaded through the data manager instead of being read from the view, so the value must
      // have been stored by the slider's own handler, with no separate save step.
      EXPECT_EQ(BinaryDataMgr::GetInstance()->BinLoadTable<AudioSetting>(), c.stored) << c.name << ": saved";
      EXPECT_EQ(manager->Setting, c.stored) << c.name << ": the manager has read it";
      EXPECT_NEAR(AudioManager::BGMAudioManager().audioSource->GetVolume(), c.music, 1e-6f) << c.name;
      ASSERT_EQ(AudioManager::EffectAudioPlay().Actives[click].size(), 1u) << c.name;
      EXPECT_NEAR(AudioManager::EffectAudioPlay().Actives[click].front()->GetVolume(), c.effect, 1e-6f)
          << c.name;
    }
  }
  Scene next_run;
  AudioManager* manager = BootToTitle(next_run, data.dir);
  ASSERT_NE(manager, nullptr) << "the title never came in the next run";
  // The last row holds the sum of all three moves, so it is what the new run must start with.
  EXPECT_EQ(manager->Setting, cases.back().stored);
  EXPECT_NEAR(AudioManager::BGMAudioManager().audioSource->GetVolume(), 0.225f, 1e-6f);
  SettingView* settings = open_settings(next_run);
  ASSERT_NE(settings, nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ((settings->*c.text)->GetText(), c.shown) << c.name << ", read back";
    EXPECT_NEAR((settings->*c.slider)->GetValue(), c.value, 1e-6f) << c.name << ", read back";
  }
}

// Compares a battle, where losing the focus silences the music in half a second, with the title,
// where the volume must stay as it was.
TEST(AudioHooks, TheMusicFadesWhileTheWindowHasLostItsFocusMidBattle) {
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  struct Case {
    std::string name;
    bool battle;
    float faded;  // the music's share of its volume half a second after the focus went
  };
  const std::vector<Case> cases = {{"in battle", true, 0}, {"on the title", false, 1}};
  for (const Case& c : cases) {
    const DataFolder data;
    Scene scene;
    ASSERT_NE(BootToTitle(scene, data.dir), nullptr) << c.name << ": the title never came";
    if (c.battle) {
      ASSERT_TRUE(StartBattleScene()) << c.name;
      // Thirty frames are 0.6 s, which gives the battle time to settle before its full volume is
      // read as the measure for everything after.
      scene.Frames(30);
    }
    engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
    ASSERT_TRUE(music != nullptr && music->IsPlaying()) << c.name;
    const float full = music->GetVolume();
    // A volume of zero would make every comparison below hold whatever the fade did, since they
    // are all fractions of full.
    ASSERT_GT(full, 0) << c.name;
    scene.platform.SetFocus(false);
    // The frame that sees the loss may or may not step the fade already; five more are a fifth.
    scene.Frames(6);
    // Of the half-second fade, five steps are 0.1 s and leave 0.80, six are 0.12 s and leave 0.76.
    // The middle, 0.78, with a tolerance of 0.03 accepts both.
    EXPECT_NEAR(music->GetVolume(), full * (c.battle ? 0.78f : 1.0f), full * 0.03f) << c.name << ": fading";
    // Together with the six frames before, this makes 31 frames or 0.62 s, which is past the end
    // of the fade.
    scene.Frames(25);
    EXPECT_NEAR(music->GetVolume(), full * c.faded, 1e-4f) << c.name << ": faded";
    // A faded track goes on playing at volume 0 and is not stopped, so it can come back without a
    // new start.
    EXPECT_TRUE(music->IsPlaying()) << c.name;
    scene.platform.SetFocus(true);
    scene.Frames(30);
    EXPECT_NEAR(music->GetVolume(), full, 1e-4f) << c.name << ": back";
  }
}

TEST(AudioHooks, EveryButtonClicksHoweverItIsPressedAndEveryStartIsTold) {
  // The starts are told also without a sound device, by resource path.
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  const DataFolder data;
  Scene scene;
  ASSERT_NE(BootToTitle(scene, data.dir), nullptr) << "the title never came";
  struct Case {
    std::string name;
    std::function<void(engine::Button&)> press;
    std::vector<std::string> told;
  };
  // Declared before the table because its lambdas hold a reference to it.
  const engine::PointerEventData click{};
  // The list in each row is the full set of starts expected, so a second click fails as surely as
  // a missing one. The last row expects none, because a button that is not interactable must stay
  // silent.
  const std::vector<Case> cases = {
      {"pressed from code (the Enter key)", [](engine::Button& b) { b.Press(); }, {"Audio/Click"}},
      {"clicked",
       [&click](engine::Button& b) { b.OnPointerEvent(engine::EventTriggerType::PointerClick, click); },
       {"Audio/Click"}},
      {"clicked after its listeners were all replaced",
       [&click](engine::Button& b) {
         // The click must not hang on onClick, or code that replaces a button's listeners would
         // silence it.
         b.onClick.RemoveAllListeners();
         b.OnPointerEvent(engine::EventTriggerType::PointerClick, click);
       },
       {"Audio/Click"}},
      {"clicked while it cannot be pressed",
       [&click](engine::Button& b) {
         b.SetInteractable(false);
         b.OnPointerEvent(engine::EventTriggerType::PointerClick, click);
       },
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> told;
    // The listener refers to this iteration's list. The next iteration sets a new one before its
    // button is pressed.
    engine::SetClipStartListener([&told](const engine::AudioClip& clip) { told.push_back(clip.GetPath()); });
    auto* button = engine::GameObject::Create(c.name)->AddComponent<engine::Button>();
    c.press(*button);
    EXPECT_EQ(told, c.told) << c.name;
    scene.Frames(5);  // past the re-trigger guard
  }
  // Cleared at the end because the listener would otherwise outlive the list it writes to and
  // reach into the next test.
  engine::SetClipStartListener(nullptr);
}
