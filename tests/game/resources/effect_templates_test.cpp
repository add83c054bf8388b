// The board's effect templates that the tables name: each loads, has what the code that uses it
// reaches for, and is over before the code destroys it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_setup.h"
#include "engine/assets/paths.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_image.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/res_mgr.h"

namespace {

// There is no frame loop here: the tests move particles on with Simulate and the animator with
// Step, so time passes just where they say so.
class EffectTemplatesTest : public ::testing::Test {
 protected:
  EffectTemplatesTest() {
    engine::Paths::SetAssetRoot(std::filesystem::path(std::getenv("TORCHFALL_SOURCE_DIR")) / "assets");
  }
  engine::Installation<engine::ImageDecoder> decoder_{engine::sdl::MakeImageDecoder()};
  const app::GameInstallation game_;
  engine::World world_;
};

// Seconds of simulation until every particle of the copy and its children has died.
float BurstLength(engine::GameObject& copy) {
  // Time is counted in steps of 0.05 s, so the result is rounded up to a step: a burst that dies
  // at 1.12 s is reported as about 1.15.
  float elapsed = 0;
  const auto alive = [&copy] {
    return std::ranges::any_of(
        copy.GetComponentsInChildren<engine::ParticleSystem>(true),
        [](const engine::ParticleSystem* system) { return system->ParticleCount() > 0; });
  };
  // The limit of 10 s ends the loop for an effect whose particles keep coming; the result is then
  // far above the two seconds allowed, so the test fails instead of hanging.
  while (alive() && elapsed < 10) {
    for (engine::ParticleSystem* system : copy.GetComponentsInChildren<engine::ParticleSystem>(true)) {
      system->Simulate(0.05f);
    }
    elapsed += 0.05f;
  }
  return elapsed;
}

TEST_F(EffectTemplatesTest, ParticleEffectsBurstOnceAndEndWithinTheTwoSecondsTheyAreGiven) {
  struct Case {
    const char* path;
    bool plays_itself;  // the arrow and the bomb are only created; death and merge effects are played
  };
  for (const Case& c : {Case{"Effect/DeathEffect", false}, Case{"Effect/SynthesisEffect", false},
                        Case{"Effect/ArrowEffect", true}, Case{"Effect/BoomEffect", true}}) {
    // The capture starts before the load, so that a failed load can report the first logged
    // message as its reason.
    engine::LogCapture log;
    engine::ParticleSystem* effect =
        torchfall::ResMgr::GetInstance()->LoadIns<engine::ParticleSystem>(c.path);
    ASSERT_NE(effect, nullptr) << c.path << ": " << (log.Texts().empty() ? "" : log.Texts().front());
    EXPECT_EQ(effect->GetSettings().playOnAwake, c.plays_itself)
        << c.path
        << (c.plays_itself ? ": nothing plays it" : ": it is played as well, so it would burst twice");
    if (!c.plays_itself) {
      // Until it is played, an effect that does not start itself must have no particles; otherwise
      // the check after Play could pass on particles that were there before.
      EXPECT_EQ(effect->ParticleCount(), 0u) << c.path;
      effect->Play();
    }
    EXPECT_GT(effect->ParticleCount(), 0u) << c.path << ": a burst";
    // The children are checked too, since one looping child would keep the effect alive even if
    // its root ended.
    for (engine::ParticleSystem* system :
         effect->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      EXPECT_FALSE(system->GetSettings().loop) << c.path << " " << system->gameObject()->GetName();
    }
    EXPECT_LE(BurstLength(*effect->gameObject()), 2.0f) << c.path << ": cut off when it is destroyed";
    // The copy is removed at once, so each effect is measured without the earlier ones in the
    // world.
    engine::DestroyImmediate(effect->gameObject());
  }
}

// Two strikes on one instance stand for its reuse: the second pass works only if the first has
// brought the animator back to Idle and used up its trigger.
TEST_F(EffectTemplatesTest, TheSlashHidesUntilItsPlayTriggerAndCanBeReplayedFromThePool) {
  engine::Animator* slash = torchfall::ResMgr::GetInstance()->LoadIns<engine::Animator>("Effect/SlashEffect");
  ASSERT_NE(slash, nullptr);
  // The controller is tested before its trigger is looked up, as an animator may have none.
  ASSERT_TRUE(slash->GetController() && slash->GetController()->HasTrigger("Play"));
  for (int strike = 1; strike <= 2; ++strike) {
    EXPECT_EQ(slash->GetCurrentStateName(), "Idle") << "strike " << strike << ": hidden while it waits";
    slash->SetTrigger("Play");
    slash->Step(0.05f);
    EXPECT_EQ(slash->GetCurrentStateName(), "Play") << "strike " << strike;
    // One second has to be enough for Play to run out and return to Idle without a further
    // trigger; the Idle check at the top of the next pass depends on it.
    slash->Step(1.0f);
  }
}

}  // namespace
