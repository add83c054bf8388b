#include "engine/platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_fixture.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace {

// The mixer on SDL's dummy driver: clips decode to device samples and sources play through
// channels, while "is playing" still follows the clip length.
TEST(SdlAudioTest, MixerDeviceDecodesPlaysAndStops) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
  std::optional<engine::Installation<engine::AudioDevice>> device;
  if (std::shared_ptr<engine::AudioDevice> opened = engine::sdl::OpenAudioDevice()) {
    device.emplace(std::move(opened));
  } else {
    GTEST_SKIP() << "no audio driver, not even the dummy one";
  }
  {
    engine::World world;
    test_assets::TempAssetRoot assets;
    engine::FrameLoop loop(world);
    assets.Write("Audio/射箭音.wav", test_assets::SilentWav(0.3f, 22050));
    engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>("Audio/射箭音");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->DeviceData());
    EXPECT_NEAR(clip->GetLength(), 0.3f, 1e-3f);
    EXPECT_NEAR(engine::CurrentAudioDevice()->LengthOf(clip->DeviceData()), 0.3f, 0.01f);

    auto* first = engine::GameObject::Create("A")->AddComponent<engine::AudioSource>();
    auto* second = engine::GameObject::Create("B")->AddComponent<engine::AudioSource>();
    for (auto* source : {first, second}) {
      source->SetClip(clip);
      source->SetVolume(0.5f);
      source->Play();
    }
    loop.Advance(0.2f);
    EXPECT_TRUE(first->IsPlaying());
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    loop.Advance(0.2f);
    EXPECT_FALSE(second->IsPlaying());
  }
  device.reset();
  EXPECT_EQ(engine::CurrentAudioDevice(), nullptr);
}

// A long sound (music) streams from its file bytes, one at a time, in place of samples decoded
// whole: it still knows its length, plays, takes over from the track before, stops by its own
// playback only, and goes safely while it sounds.
TEST(SdlAudioTest, LongSoundsStreamAndTakeOverFromEachOther) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::optional<engine::Installation<engine::AudioDevice>> device;
  if (std::shared_ptr<engine::AudioDevice> opened = engine::sdl::OpenAudioDevice()) {
    device.emplace(std::move(opened));
  } else {
    GTEST_SKIP() << "no audio driver, not even the dummy one";
  }
  {
    engine::World world;
    test_assets::TempAssetRoot assets;
    engine::FrameLoop loop(world);
    struct Case {
      const char* path;
      float seconds;
    };
    const Case cases[] = {{"Audio/Short", 0.5f}, {"Audio/TrackA", 12}, {"Audio/TrackB", 15}};
    std::vector<engine::ClipPtr> clips;
    for (const Case& c : cases) {
      assets.Write(std::string(c.path) + ".wav", test_assets::SilentWav(c.seconds, 8000));
      engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>(c.path);
      ASSERT_TRUE(clip && clip->DeviceData()) << c.path;
      EXPECT_NEAR(clip->GetLength(), c.seconds, 1e-3f) << c.path;
      EXPECT_NEAR(engine::CurrentAudioDevice()->LengthOf(clip->DeviceData()), c.seconds, 0.01f) << c.path;
      clips.push_back(clip);
    }
    engine::AudioDevice& mixer = *engine::CurrentAudioDevice();
    const std::uint64_t effect = mixer.Play(clips[0]->DeviceData(), 1, false);
    const std::uint64_t first = mixer.Play(clips[1]->DeviceData(), 0.5f, true);
    const std::uint64_t second = mixer.Play(clips[2]->DeviceData(), 0.5f, false);
    EXPECT_NE(effect, 0U);
    EXPECT_NE(first, 0U);
    EXPECT_NE(second, 0U);
    EXPECT_NE(first, second);
    // The first track's playback is over: stopping it or setting its volume leaves the second.
    mixer.Stop(first);
    mixer.SetVolume(first, 0);
    mixer.SetVolume(second, 1);
    loop.Advance(0.1f);
    // The sounding track goes with its clip.
    clips.clear();
  }
  device.reset();
  EXPECT_EQ(engine::CurrentAudioDevice(), nullptr);
}

// The device closes in the background: opening it again at once (a test, or a settings screen
// that restarts sound) must wait for that close and get a working device.
TEST(SdlAudioTest, TheDeviceOpensAgainRightAfterItWasShutDown) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (int round = 0; round < 3; ++round) {
    std::shared_ptr<engine::AudioDevice> opened = engine::sdl::OpenAudioDevice();
    if (!opened) {
      GTEST_SKIP() << "no audio driver, not even the dummy one";
    }
    {
      const engine::Installation<engine::AudioDevice> device(std::move(opened));
      EXPECT_NE(engine::CurrentAudioDevice(), nullptr) << "round " << round;
    }
    EXPECT_EQ(engine::CurrentAudioDevice(), nullptr) << "round " << round;
  }
  engine::sdl::FinishAudioShutdown();
  engine::sdl::FinishAudioShutdown();  // a second call has nothing left to wait for
}

}  // namespace
