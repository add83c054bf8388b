/*
 * Runs audio sources with no device installed, so playback is pure bookkeeping: a source measures
 * its time against the clip's length as the frame loop advances. Clips come either from WAV files
 * written to a temporary asset root or straight from a name and a length. The last test feeds
 * whole, cut and meaningless bytes to the length probe and then loads a broken file.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"

namespace {

class AudioTest : public ::testing::Test {
 protected:
  engine::Installation<engine::AudioDevice> no_device_{nullptr};  // headless: no device
  engine::World world_;
  test_assets::TempAssetRoot assets_;
  engine::FrameLoop loop_{world_};
};

TEST_F(AudioTest, HeadlessSourceKeepsTimeFromTheClipLength) {
  assets_.Write("Audio/合成音.wav", test_assets::SilentWav(0.3f));
  engine::ClipPtr clip = engine::Resources().Load<engine::AudioClip>("Audio/合成音");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->GetLength(), 0.3f, 1e-4f);

  auto* source = engine::GameObject::Create("Sound")->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  EXPECT_FLOAT_EQ(source->GetClipLength(), clip->GetLength());
  source->Play();
  loop_.Advance(0.2f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.2f, 1e-3f);
  // The total is now 0.4 s, past the 0.3 s clip, so the source has stopped by itself and its time
  // is back at exactly zero.
  loop_.Advance(0.2f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetTime(), 0.0f);
}

TEST_F(AudioTest, LoopingKeepsPlayingAndStopEndsIt) {
  auto* source = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
  source->SetClip(std::make_shared<engine::AudioClip>("track", 0.5f));
  source->SetLoop(true);
  source->Play();
  // Two full passes of 0.5 s take 1.0 s, which leaves 0.2 s into the third.
  loop_.Advance(1.2f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.2f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PlayWithoutAClipAndVolumeLimits) {
  auto* source = engine::GameObject::Create("Empty")->AddComponent<engine::AudioSource>();
  // Without a clip there is no length to follow, so Play leaves the source stopped.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  // Volume is clamped to the range 0 to 1 rather than rejected: 1.7 becomes 1 and -1 becomes 0.
  source->SetVolume(1.7f);
  EXPECT_EQ(source->GetVolume(), 1.0f);
  source->SetVolume(-1);
  EXPECT_EQ(source->GetVolume(), 0.0f);
}

TEST_F(AudioTest, ClipLengthsFromHeadersAndBrokenFiles) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<float> length;
  };
  std::vector<std::uint8_t> truncated = test_assets::SilentWav(1.0f);
  // With a 44-byte header and N bytes of samples, (44 + N) / 2 + 22 is 44 + N / 2: the whole
  // header and half the sound. The expected 0.5 s shows that the length follows the bytes present,
  // not the size the header claims.
  truncated.resize(truncated.size() / 2 + 22);  // half the samples are there
  const std::vector<Case> cases = {
      {"wav 0.3 s", test_assets::SilentWav(0.3f), 0.3f},
      {"wav 2 s at 44100", test_assets::SilentWav(2.0f, 44100), 2.0f},
      {"truncated wav", truncated, 0.5f},
      {"not a sound", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<float> got = engine::ProbeClipLength(c.bytes);
    // Has to be an ASSERT: when the two disagree, the dereference below could read an empty
    // optional.
    ASSERT_EQ(got.has_value(), c.length.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.length, 1e-3f);
    }
  }
  assets_.Write("Audio/Broken.wav", std::vector<std::uint8_t>{1, 2, 3});
  engine::LogCapture log;
  EXPECT_FALSE(engine::Resources().Load<engine::AudioClip>("Audio/Broken"));
  EXPECT_TRUE(log.Contains("Audio/Broken.wav"));
}

}  // namespace
