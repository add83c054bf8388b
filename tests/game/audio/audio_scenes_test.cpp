// The game's own sounds and scenes on the headless platform: every clip the game plays is
// there with a sane length, the boot scene starts the AudioManager with the stored volumes, and
// the title and the battle each put on their own music, which the next scene replaces.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
#include "game/audio/audio_manager.h"
#include "game/audio/audio_players.h"
#include "game/tables/atomic_file.h"
#include "game/tables/binary_data_mgr.h"
#include "game/tables/builtin_bytes.h"

using namespace torchfall;

namespace {

const std::filesystem::path kAssets = BUILT_ASSETS;

struct Scene {
  engine::World world;
  engine::FrameLoop loop{world};
  engine::HeadlessPlatform platform;
  Scene() {
    world.Service<engine::PlatformService>().Attach(&platform);
    engine::Paths::SetAssetRoot(kAssets);
    SetBuiltinAssetRoot(kAssets);
  }
};

// The music source's clip, and whether it is one of `names` (resource paths).
bool PlaysOneOf(const std::vector<std::string>& names) {
  const engine::AudioSource* music = AudioManager::BGMAudioManager().audioSource.Get();
  if (music == nullptr || !music->IsPlaying()) {
    return false;
  }
  return std::ranges::any_of(names, [music](const std::string& name) {
    return engine::Resources().Load<engine::AudioClip>(name) == music->GetClip();
  });
}

}  // namespace

// Read from their headers (headless) and decoded by the mixer (on SDL's dummy driver), which
// must agree on the length, the music player timing its next pick by it. The mixer may drop
// part of a last conversion block (about 23 ms), far less than a beat.
TEST(AudioAssets, EveryClipTheGamePlaysIsThereWithASaneLength) {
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
  for (const char* track : {"Audio/Music/TitleA", "Audio/Music/TitleB", "Audio/Music/BattleA",
                            "Audio/Music/BattleB", "Audio/Music/BattleC", "Audio/Music/BattleD"}) {
    cases.push_back({track, 30, 90});
  }
  std::vector<float> headless_lengths;
  {
    engine::Installation<engine::AudioDevice> no_device{nullptr};
    Scene scene;
    for (const Case& c : cases) {
      const engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(c.path);
      ASSERT_TRUE(clip) << c.path;
      EXPECT_GE(clip->GetLength(), c.shortest) << c.path;
      EXPECT_LE(clip->GetLength(), c.longest) << c.path;
      headless_lengths.push_back(clip->GetLength());
    }
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::shared_ptr<engine::AudioDevice> mixer = engine::sdl::OpenAudioDevice();
  if (!mixer) {
    GTEST_SKIP() << "no audio driver, not even the dummy one";
  }
  engine::Installation<engine::AudioDevice> device{mixer};
  Scene scene;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(cases[i].path);
    ASSERT_TRUE(clip && clip->DeviceData()) << cases[i].path << " does not decode";
    EXPECT_NEAR(mixer->LengthOf(clip->DeviceData()), headless_lengths[i], 0.05f) << cases[i].path;
  }
}

TEST(AudioScenes, BootReadsTheStoredVolumesAndEachSceneHasItsMusic) {
  engine::Installation<engine::AudioDevice> no_device{nullptr};
  engine::Installation<engine::ImageDecoder> decoder{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game;
  char pattern[] = "/tmp/torchfall-audio-scenes-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path dir = pattern;
  {
    Scene scene;
    BinaryDataMgr::SetPersistentDataPath(dir);
    // Stored by another implementation: overall 0.75, music 0.5, effects 0.3.
    const auto stored =
        ReadWholeFile(std::filesystem::path(AUDIO_TEST_DATA) / "audio-setting-075-05-03.nrbf", nullptr);
    ASSERT_TRUE(stored.has_value());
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
    EXPECT_NEAR(AudioManager::BGMAudioManager().audioSource->GetVolume(), 0.75f * 0.5f, 1e-6f);

    ASSERT_NE(engine::SceneManager::LoadScene("Battle"), nullptr);
    scene.loop.RunFrame(1.0f / 60);
    scene.loop.RunFrame(1.0f / 60);
    EXPECT_EQ(AudioManager::GetInstance(), manager) << "the manager lives on across scene loads";
    EXPECT_TRUE(PlaysOneOf(
        {"Audio/Music/BattleA", "Audio/Music/BattleB", "Audio/Music/BattleC", "Audio/Music/BattleD"}));
    manager->AudioPlay(engine::Resources().Load<engine::AudioClip>("Audio/按钮点击音"),
                       AudioManager::AudioState::特效, 1);
    const auto& clicks = AudioManager::EffectAudioPlay()
                             .Actives[engine::Resources().Load<engine::AudioClip>("Audio/按钮点击音")];
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks.front()->GetVolume(), 0.75f * 0.3f, 1e-6f);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
