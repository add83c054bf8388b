/*
 * Drives single tweens through a hand-stepped runner and checks their values, callbacks, lifetime
 * and ties to scene objects. A tween registers with the current world's runner when it is made,
 * reads its start value when it begins after any delay, and is dropped on completion unless auto
 * kill is off. The runner keeps a tween going even if the test discards its handle, while a held
 * handle can still be asked about a dead tween. The fixture supplies world, runner and clock; the
 * last two tests use none of it, because they depend on when a world exists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "tween_fixture.h"

namespace engine {
namespace {

using testing::kFrame;
using TweenTest = testing::TweenFixture;

TEST_F(TweenTest, FloatTweenReachesItsEndCompletesOnceAndIsDisposed) {
  float x = 2;
  int completions = 0;
  // The start is the current 2, so half way on a linear curve is 2 + 2 * 0.5 = 3.
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 4.0f, 1.0f);
  t->SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Step(0.5f);
  EXPECT_NEAR(x, 3.0f, 0.02f);
  EXPECT_TRUE(t->IsPlaying());
  Step(0.6f);
  EXPECT_FLOAT_EQ(x, 4.0f);
  EXPECT_EQ(completions, 1);
  // Completion stays readable through the handle after the tween is disposed of, whereas IsActive
  // turns false.
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, EveryValueKindMovesFromItsStartToItsEnd) {
  int i = 0;
  Color c = Color::Black();
  Vector3 v{1, 1, 1};
  // None of the three handles is kept, so these tweens live through the runner alone.
  tween::To([&] { return i; }, [&](int n) { i = n; }, 10, 1.0f)->SetEase(Ease::Linear);
  tween::To([&] { return c; }, [&](Color n) { c = n; }, Color::White(), 1.0f)->SetEase(Ease::Linear);
  tween::To([&] { return v; }, [&](Vector3 n) { v = n; }, Vector3{3, -1, 1}, 1.0f)->SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_EQ(i, 3);  // 2.5 rounds to the nearest whole
  EXPECT_NEAR(c.r, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(c.a, 1);
  // A quarter of the way: 1 + 2 * 0.25 = 1.5 for x and 1 - 2 * 0.25 = 0.5 for y.
  EXPECT_NEAR(v.x, 1.5f, 0.02f);
  EXPECT_NEAR(v.y, 0.5f, 0.02f);
  Step(1);
  EXPECT_EQ(i, 10);
  EXPECT_EQ(c, Color::White());
  EXPECT_EQ(v, (Vector3{3, -1, 1}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
  float x = 0;
  int starts = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f);
  t->SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
  Step(0.25f);
  x = 5;  // moved by someone else before the tween starts
  Step(0.2f);
  EXPECT_EQ(starts, 0);
  EXPECT_FLOAT_EQ(x, 5);
  // The total is now 1.0 s, of which 0.5 was delay, so the tween is half way from 5 to 10. With
  // the start read at creation it would show 5.
  Step(0.55f);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x, 7.5f, 0.2f);
  // Elapsed counts from the end of the delay.
  EXPECT_NEAR(t->Elapsed(), 0.5f, kFrame);
}

TEST_F(TweenTest, FromToIgnoresTheCurrentValue) {
  float x = 100;
  tween::FromTo([&] { return x; }, [&](float v) { x = v; }, 0.0f, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Step(0.5f);
  // A plain To would have started from 100 and stood near 50.5 here.
  EXPECT_NEAR(x, 0.5f, 0.02f);
}

TEST_F(TweenTest, ZeroLengthTweenCompletesOnTheNextUpdate) {
  int done = 0;
  tween::Wait(0)->OnComplete([&] { ++done; });
  float x = 0;
  tween::To([&] { return x; }, [&](float v) { x = v; }, 3.0f, 0.0f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(x, 0);
  // Even an update that adds no time finishes a zero-length tween, while creating it calls neither
  // the setter nor the completion.
  runner.Update(0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(x, 3);
  runner.Update(kFrame);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, SettingOnCompleteAgainReplacesTheOldOne) {
  std::vector<std::string> calls;
  auto t = tween::Wait(0.1f);
  t->OnComplete([&] { calls.emplace_back("first"); });
  t->OnComplete([&] { calls.emplace_back("second"); });
  Step(0.2f);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(TweenTest, OnCompleteMayReplaceItselfWhileItRuns) {
  int first = 0;
  int second = 0;
  auto t = tween::Wait(0.1f);
  t->SetAutoKill(false);
  // The callback belongs to the tween, so a strong handle inside it would form a cycle.
  std::weak_ptr<Tween> weak = t;
  t->OnComplete([&, weak] {
    ++first;
    // This replaces the function that is running at that moment. The new one must wait for the
    // next completion, so each of the two runs once.
    weak.lock()->OnComplete([&] { ++second; });
  });
  Step(0.2f);
  t->Restart();
  Step(0.2f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, AutoKillOffKeepsACompletedTweenRestartable) {
  float x = 0;
  int completions = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f);
  t->SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
  Step(1);
  ASSERT_TRUE(t->IsComplete());
  EXPECT_TRUE(t->IsActive());
  EXPECT_FALSE(t->IsPlaying());
  // A completed tween that is kept still counts as active in the runner.
  EXPECT_EQ(runner.ActiveCount(), 1u);
  t->Restart();
  // Restart writes the start value itself, without waiting for an update.
  EXPECT_FLOAT_EQ(x, 0);  // back at the start at once
  EXPECT_TRUE(t->IsPlaying());
  Step(0.25f);
  EXPECT_NEAR(x, 0.5f, 0.04f);
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, PauseStopsTimeAndPlayGoesOn) {
  float x = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  t->SetEase(Ease::Linear);
  Step(0.25f);
  t->Pause();
  const float held = x;
  // A full second passes, enough to finish the tween if time still reached it.
  Step(1);
  EXPECT_FLOAT_EQ(x, held);
  EXPECT_FALSE(t->IsPlaying());
  t->Play();
  Step(0.25f);
  EXPECT_NEAR(x, 0.5f, 0.04f);
}

TEST_F(TweenTest, RestartOfAPausedTweenReplaysItsDelay) {
  float x = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f);
  t->SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
  // The delay of 0.5 plus half of the 0.5 s tween, so x stands near 0.5 before the restart.
  Step(0.75f);
  t->Pause();
  ASSERT_GT(x, 0.3f);
  t->Restart();
  EXPECT_FLOAT_EQ(x, 0);
  Step(0.45f);
  EXPECT_FLOAT_EQ(x, 0);  // still inside the delay
  // Again 0.75 s in total, now counted from the restart, which gives half way only if the delay
  // was played again.
  Step(0.3f);
  EXPECT_NEAR(x, 0.5f, 0.1f);
}

TEST_F(TweenTest, KillStopsEverythingAndTheHandleStaysHarmless) {
  float x = 0;
  int updates = 0;
  int completions = 0;
  int kills = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  t->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Step(0.25f);
  // Updates before the kill are legitimate, so the count is taken here and must not grow
  // afterwards.
  const int updates_before = updates;
  const float held = x;
  t->Kill();
  Step(1);
  EXPECT_EQ(updates, updates_before);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(x, held);
  // Every call on a dead tween does nothing.
  t->Play();
  t->Restart();
  t->Complete();
  // Asking a dead tween to complete on kill must neither move x to its end nor run the completion
  // or the kill callback again.
  t->Kill(true);
  t->SetDelay(1).SetLoops(3).OnComplete([&] { ++completions; });
  Step(2);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
  float x = 0;
  int completions = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  t->OnComplete([&] { ++completions; });
  Step(0.1f);
  // The tween has run for only 0.1 s; the flag makes it write its end value and run its completion
  // before it dies.
  t->Kill(true);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, CompleteOfAKeptTweenLeavesItRestartable) {
  float x = 0;
  auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  t->SetAutoKill(false).Pause();
  // The tween was paused before its first update, so Complete has to read the start value before
  // writing the end; otherwise Restart could not bring x back to 0.
  t->Complete();
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_TRUE(t->IsActive());
  t->Restart();
  EXPECT_FLOAT_EQ(x, 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float at;
    float expected;
    bool complete;
  };
  // Each loop lasts 1 s. At 1.25 a restarting tween is 0.25 into its second loop, while a yoyo is
  // on its way back at 1 - 0.25 = 0.75. With -1 loops it never completes, so 10.25 s also gives
  // 0.25.
  const Case cases[] = {
      {"restart, second loop", 2, LoopType::Restart, 1.25f, 0.25f, false},
      {"restart, end", 2, LoopType::Restart, 2.5f, 1.0f, true},
      {"yoyo, on the way back", 2, LoopType::Yoyo, 1.25f, 0.75f, false},
      {"yoyo, end is the start", 2, LoopType::Yoyo, 2.5f, 0.0f, true},
      {"forever", -1, LoopType::Restart, 10.25f, 0.25f, false},
  };
  for (const Case& c : cases) {
    float x = 0;
    auto t = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
    t->SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Step(c.at, 0.05f);
    EXPECT_NEAR(x, c.expected, 0.06f) << c.name;
    EXPECT_EQ(t->IsComplete(), c.complete) << c.name;
    // The endless case would otherwise go on writing to a local that is gone after this pass.
    t->Kill();
  }
}

TEST_F(TweenTest, TransformTweensMoveScaleAndTurn) {
  GameObject* object = GameObject::Create("Node");
  Transform* transform = object->transform();
  transform->SetLocalEulerAngles({0, 0, 350});
  tween::Move(transform, {2, 4, 0}, 0.5f)->SetEase(Ease::Linear);
  tween::Scale(transform, 3.0f, 0.5f)->SetEase(Ease::Linear);
  tween::Rotate(transform, {0, 0, 10}, 0.5f)->SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_NEAR(transform->GetPosition().x, 1, 0.05f);
  EXPECT_NEAR(transform->GetLocalScale().y, 2, 0.05f);
  // The short way from 350 to 10 passes 0 (360), not 180.
  const float z = transform->GetEulerAngles().z;
  // Near the wrap the angle may be reported just below 360 or just above 0, and both are right.
  EXPECT_TRUE(std::abs(z - 360) < 1 || std::abs(z) < 1) << z;
  Step(0.5f);
  EXPECT_EQ(transform->GetPosition(), (Vector3{2, 4, 0}));
  EXPECT_EQ(transform->GetLocalScale(), (Vector3{3, 3, 3}));
}

TEST_F(TweenTest, LocalMoveUnderAParent) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* child = GameObject::Create("Child", parent);
  tween::LocalMove(child->transform(), {1, 0, 0}, 0.1f);
  Step(0.2f);
  EXPECT_EQ(child->transform()->GetLocalPosition(), (Vector3{1, 0, 0}));
  // The parent stands at 10 and the local target is 1, hence 11 in world space.
  EXPECT_NEAR(child->transform()->GetPosition().x, 11, 1e-4f);
}

TEST_F(TweenTest, TweensDieWithTheirObjectWithoutAnotherCallback) {
  struct Case {
    const char* name;
    bool link_component;  // link to a component of the object, else to the object itself
    bool immediate;
  };
  const Case cases[] = {{"object, end of frame", false, false},
                        {"object, immediate", false, true},
                        {"transform, end of frame", true, false}};
  for (const Case& c : cases) {
    GameObject* object = GameObject::Create("Doomed");
    auto* position = new float(0);  // what a setter would write into; freed with the object
    int after = 0;
    bool destroyed = false;
    auto t = tween::To([position] { return *position; }, [position](float v) { *position = v; }, 1.0f, 1.0f);
    // A free value tween knows no object, so it needs an explicit link. The cast gives both
    // branches one pointer type.
    t->SetLink(c.link_component ? static_cast<Object*>(object->transform()) : object);
    // Updates count only once the object is gone, but a completion counts at any time, since 0.25
    // s of a 1 s tween can never reach it.
    t->OnUpdate([&] { after += destroyed ? 1 : 0; }).OnComplete([&] { ++after; });
    // Gets no link here: tweens made for a transform must follow its object by themselves.
    auto move = tween::Move(object->transform(), {5, 5, 0}, 1.0f);
    Step(0.25f);
    if (c.immediate) {
      DestroyImmediate(object);
    } else {
      // Destroy only queues the object, and running the queue stands in for the end of the frame.
      Destroy(object);
      world.RunDestroyQueue();
    }
    delete position;  // a setter that ran now would be a use after free under ASan
    destroyed = true;
    Step(1);
    EXPECT_FALSE(t->IsActive()) << c.name;
    EXPECT_FALSE(move->IsActive()) << c.name;
    // Dying with the object must not look like finishing.
    EXPECT_FALSE(t->IsComplete()) << c.name;
    EXPECT_EQ(after, 0) << c.name;
  }
}

TEST_F(TweenTest, PausedAndKeptTweensDieWithTheirObjectToo) {
  GameObject* object = GameObject::Create("Panel");
  auto paused = tween::Scale(object->transform(), 2.0f, 1);
  paused->SetAutoKill(false).Pause();
  auto kept = tween::Move(object->transform(), {1, 1, 0}, 0.1f);
  kept->SetAutoKill(false);
  int kills = 0;
  kept->OnKill([&] { ++kills; });
  Step(0.2f);
  ASSERT_TRUE(kept->IsComplete());
  // Both a paused tween and a completed, kept one remain with the runner, so neither may be
  // forgotten when the object goes.
  EXPECT_EQ(runner.ActiveCount(), 2u);
  DestroyImmediate(object);
  runner.Update(kFrame);
  EXPECT_FALSE(paused->IsActive());
  EXPECT_FALSE(kept->IsActive());
  EXPECT_EQ(kills, 1);  // the owner still hears that its tween is gone
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllOfATargetTakesItsTransformTweensAndNothingElse) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto move_a = tween::Move(a->transform(), {1, 0, 0}, 1);
  auto scale_a = tween::Scale(a->transform(), 2.0f, 1);
  auto move_b = tween::Move(b->transform(), {1, 0, 0}, 1);
  auto free = tween::Wait(1);
  // The tweens were made on the transform but are found through its game object; the count covers
  // the move and the scale.
  EXPECT_EQ(tween::Kill(a), 2u);
  EXPECT_FALSE(move_a->IsActive());
  EXPECT_FALSE(scale_a->IsActive());
  EXPECT_TRUE(move_b->IsActive());
  EXPECT_TRUE(free->IsActive());
  // With completion asked for, the move jumps to its end although no update has ever run.
  EXPECT_EQ(runner.KillAll(b->transform(), true), 1u);
  EXPECT_EQ(b->transform()->GetPosition(), (Vector3{1, 0, 0}));
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensWhileTheRunnerRuns) {
  std::vector<std::string> log;
  TweenPtr later;
  TweenPtr victim;
  // The first tween's completion makes a new tween and kills one further down the list.
  tween::Wait(0.1f)->OnComplete([&] {
    log.emplace_back("first done");
    later = tween::Wait(0);
    later->OnComplete([&] { log.emplace_back("made in a callback"); });
    victim->Kill();
    tween::Wait(0.05f)->OnComplete([&] { log.emplace_back("second made"); });
  });
  // Made after the first wait and due in the same update, so it sits behind it in the list and
  // must be dead by the time the runner gets there.
  victim = tween::Wait(0.1f);
  victim->OnComplete([&] { log.emplace_back("victim done"); });
  // A tween that restarts itself from its own completion, twice.
  int restarts = 0;
  auto again = tween::Wait(0.1f);
  again->SetAutoKill(false);
  std::weak_ptr<Tween> weak_again = again;
  again->OnComplete([&, weak_again] {
    // The first two completions restart the tween and the third does not, so it plays three times,
    // about 0.3 s in all.
    if (++restarts < 3) {
      weak_again.lock()->Restart();
    }
  });
  // A tween that kills itself in its first update.
  int self_updates = 0;
  auto self = tween::Wait(1);
  std::weak_ptr<Tween> weak_self = self;
  self->OnUpdate([&, weak_self] {
    ++self_updates;
    weak_self.lock()->Kill();
  });
  Step(0.1f);
  ASSERT_EQ(log, std::vector<std::string>{"first done"});
  runner.Update(0);  // the tween made in the callback moves from the next update on
  EXPECT_EQ(log, (std::vector<std::string>{"first done", "made in a callback"}));
  Step(0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"first done", "made in a callback", "second made"}));
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(self_updates, 1);
  EXPECT_FALSE(self->IsActive());
}

TEST_F(TweenTest, ASetterMayKillItsOwnTween) {
  float x = 0;
  // Declared before it is assigned, so that the setter can reach the handle by reference.
  std::shared_ptr<ValueTween<float>> t;
  t = tween::To([&] { return x; },
                [&, captured = std::make_shared<int>(7)](float v) {
                  x = v + static_cast<float>(*captured) * 0;
                  if (v > 0.5f) {
                    t->Kill();
                  }
                  // Reads the lambda's own capture after the kill. If Kill destroyed the setter
                  // while it runs, this would touch freed memory; the factor 0 leaves x unchanged.
                  x += static_cast<float>(*captured) * 0;  // still alive after the kill
                },
                1.0f, 1.0f);
  t->SetEase(Ease::Linear);
  Step(1);
  EXPECT_FALSE(t->IsActive());
  EXPECT_GT(x, 0.5f);
  // The tween stops at the first value above 0.5, and one frame adds only about 0.017.
  EXPECT_LT(x, 0.6f);
}

TEST_F(TweenTest, FramePhaseAdvancesByTheWorldClock) {
  float x = 0;
  tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  // The phase takes its step from the clock, so 0.25 s of a linear 1 s tween gives 0.25.
  world.GetClock().delta_time = 0.25f;
  world.NotifyServices(FramePhase::Update);  // not the tween phase: nothing moves
  EXPECT_FLOAT_EQ(x, 0);
  world.NotifyServices(FramePhase::Tweens);
  EXPECT_NEAR(x, 0.25f, 1e-5f);
}

TEST(TweenWorld, TweensThatHoldThemselvesAreFreedWithTheWorld) {
  // LeakSanitizer fails the run if the handle cycles below survive the world.
  auto counter = std::make_shared<int>(0);
  std::weak_ptr<int> watch = counter;
  {
    World world;
    auto t = tween::Wait(1);
    // The callback holds the handle of the tween that owns it, a cycle that reference counting
    // alone cannot free; the world has to break it as it goes.
    t->SetAutoKill(false).SetLoops(-1).OnUpdate([t, counter] { ++*counter; });
    auto s = tween::NewSequence();
    // The same cycle in a sequence, whose completion never runs because it is paused.
    s->Append(tween::Wait(1)).OnComplete([s, counter] { ++*counter; });
    s->SetAutoKill(false).Pause();
    world.Service<TweenRunner>().Update(0.1f);
    // Leaves only the copies inside the two callbacks, so the watch expires only when both
    // callbacks have been destroyed.
    counter.reset();
  }
  EXPECT_TRUE(watch.expired());
}

// A fixture test would bring a world with it, so this has to be a plain test.
TEST(TweenWorld, NoWorldMeansNoTween) { EXPECT_THROW(tween::Wait(1), std::logic_error); }

}  // namespace
}  // namespace engine
