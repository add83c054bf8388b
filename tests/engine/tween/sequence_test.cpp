/*
 * Builds sequences of tweens, plays them on a hand-stepped clock and checks when steps run, what
 * values they leave and how pausing, restarting, looping and killing act on the whole. A sequence
 * registers with the fixture's runner when it is made and plays without a Play call unless it is
 * paused, so a test finishes building before it steps. Step raises the fixture's time before each
 * runner update, so a callback that notes the time sees the end of its frame. Most lambdas capture
 * test locals by reference, and those locals must outlive the tweens that use them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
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
using SequenceTest = testing::TweenFixture;

// Notes when each named step starts and completes, in fixture time.
struct Marks {
  std::map<std::string, float> start;
  std::map<std::string, float> end;
};

// The step keeps references to the marks and the clock, so both must outlive it, while the name is
// copied. The clock is read when a callback fires, not when the step is made.
TweenPtr Marked(Marks& marks, const float& now, const std::string& name, float duration) {
  auto step = tween::Wait(duration);
  step->OnStart([&marks, &now, name] { marks.start[name] = now; });
  step->OnComplete([&marks, &now, name] { marks.end[name] = now; });
  return step;
}

TEST_F(SequenceTest, StepsStartAndEndWhereTheyWerePlaced) {
  struct Expected {
    std::string step;
    float start;
    float end;
  };
  struct Case {
    const char* name;
    // The build function is handed a maker instead of ready steps, so that each case's steps write
    // into the marks of its own run.
    std::function<void(Sequence&, const std::function<TweenPtr(const std::string&, float)>&)> build;
    std::vector<Expected> expected;
    float total;
  };
  using Make = std::function<TweenPtr(const std::string&, float)>;
  const std::vector<Case> cases = {
      {"append after append",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.5f)).Append(m("b", 0.3f)); },
       {{"a", 0, 0.5f}, {"b", 0.5f, 0.8f}},
       0.8f},
      {"join starts with the last appended step",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.5f)).Append(m("b", 0.4f)).Join(m("c", 0.2f)); },
       {{"a", 0, 0.5f}, {"b", 0.5f, 0.9f}, {"c", 0.5f, 0.7f}},
       0.9f},
      {"join on an empty sequence starts at the start",
       [](Sequence& s, const Make& m) { s.Join(m("a", 0.3f)).Join(m("b", 0.5f)); },
       {{"a", 0, 0.3f}, {"b", 0, 0.5f}},
       0.5f},
      {"a longer joined step makes the sequence longer",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.2f)).Join(m("b", 0.6f)).Append(m("c", 0.1f)); },
       {{"a", 0, 0.2f}, {"b", 0, 0.6f}, {"c", 0.6f, 0.7f}},
       0.7f},
      {"interval between steps",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.5f)).AppendInterval(0.25f).Append(m("b", 0.3f)); },
       {{"a", 0, 0.5f}, {"b", 0.75f, 1.05f}},
       1.05f},
      {"interval at the end",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.2f)).AppendInterval(0.3f); },
       {{"a", 0, 0.2f}},
       0.5f},
      {"prepended interval moves everything later",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0.5f)).PrependInterval(0.2f); },
       {{"a", 0.2f, 0.7f}},
       0.7f},
      {"insert at a time",
       [](Sequence& s, const Make& m) {
         // Insert takes a time from the start of the sequence. The step at 0.4 lies inside "a" and
         // adds no length; the one at 1.1 leaves a gap after "a" and moves the end to 1.1 + 0.2 =
         // 1.3.
         s.Append(m("a", 1.0f)).Insert(0.4f, m("b", 0.2f)).Insert(1.1f, m("c", 0.2f));
       },
       {{"a", 0, 1.0f}, {"b", 0.4f, 0.6f}, {"c", 1.1f, 1.3f}},
       1.3f},
      {"a step's own delay counts inside the sequence",
       [](Sequence& s, const Make& m) {
         // The delay takes up room in the sequence: "a" fills 0 to 0.5 but reports its start at
         // 0.2, once the delay is over, and "b" follows at 0.5.
         TweenPtr a = m("a", 0.3f);
         a->SetDelay(0.2f);
         s.Append(a).Append(m("b", 0.1f));
       },
       {{"a", 0.2f, 0.5f}, {"b", 0.5f, 0.6f}},
       0.6f},
      {"sequence delay",
       [](Sequence& s, const Make& m) {
         // A sequence's own delay comes before its steps and is not part of Duration(), which is
         // why the length check below adds GetDelay(): 0.2 + 0.3 = 0.5.
         s.SetDelay(0.3f);
         s.Append(m("a", 0.2f));
       },
       {{"a", 0.3f, 0.5f}},
       0.5f},
      {"nested sequence with an interval, joined",
       [](Sequence& s, const Make& m) {
         // The inner sequence is joined to "b" and so begins at 0.4; its leading interval puts the
         // inner step at 0.6, and it ends at 0.9 together with "b".
         auto inner = tween::NewSequence();
         inner->AppendInterval(0.2f).Append(m("inner", 0.3f));
         s.Append(m("a", 0.4f)).Append(m("b", 0.5f)).Join(inner);
       },
       {{"a", 0, 0.4f}, {"b", 0.4f, 0.9f}, {"inner", 0.6f, 0.9f}},
       0.9f},
      {"zero-length steps",
       [](Sequence& s, const Make& m) { s.Append(m("a", 0)).AppendInterval(0.5f).Append(m("b", 0)); },
       {{"a", 0, 0}, {"b", 0.5f, 0.5f}},
       0.5f},
  };
  for (const Case& c : cases) {
    Marks marks;
    float done_at = -1;
    // The fixture's clock runs on from case to case, so times are measured from here.
    const float begin = now;
    auto sequence = tween::NewSequence();
    c.build(*sequence,
            [&](const std::string& name, float duration) { return Marked(marks, now, name, duration); });
    sequence->OnComplete([&] { done_at = now; });
    EXPECT_NEAR(sequence->Duration() + sequence->GetDelay(), c.total, 1e-5f) << c.name;
    // The extra 0.2 s leaves room for a late completion to show up as a wrong time and not as a
    // missing mark.
    Step(c.total + 0.2f);
    for (const Expected& e : c.expected) {
      // Must stop the test on a missing mark, because the map lookups below would insert a time of
      // 0 for it.
      ASSERT_TRUE(marks.start.contains(e.step) && marks.end.contains(e.step)) << c.name << ": " << e.step;
      // Within one frame, and never early.
      EXPECT_NEAR(marks.start[e.step] - begin, e.start + kFrame / 2, kFrame / 2 + 1e-4f)
          << c.name << ": " << e.step;
      // An end expected at 0.8 is accepted from about 0.7999 to 0.8168: one frame late at most,
      // with 1e-4 for the rounding of summed frame times.
      EXPECT_NEAR(marks.end[e.step] - begin, e.end + kFrame / 2, kFrame / 2 + 1e-4f)
          << c.name << ": " << e.step;
    }
    EXPECT_NEAR(done_at - begin, c.total + kFrame / 2, kFrame / 2 + 1e-4f) << c.name;
  }
}

TEST_F(SequenceTest, CallbacksRunAtTheirPlace) {
  std::vector<std::pair<std::string, float>> calls;
  auto sequence = tween::NewSequence();
  sequence->AppendCallback([&] { calls.emplace_back("at start", now); });
  sequence->Append(tween::Wait(0.5f));
  sequence->AppendCallback([&] { calls.emplace_back("after wait", now); });
  // Added last but placed at 0.2, so it has to run before the callback that sits after the wait at
  // 0.5: time decides, not the order of adding.
  sequence->InsertCallback(0.2f, [&] { calls.emplace_back("inserted", now); });
  Step(1);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].first, "at start");
  // The first update already carries one frame of time, so a callback at 0 is noted at kFrame.
  EXPECT_NEAR(calls[0].second, kFrame, 1e-4f);
  EXPECT_EQ(calls[1].first, "inserted");
  EXPECT_NEAR(calls[1].second, 0.2f + kFrame / 2, kFrame / 2 + 1e-4f);
  EXPECT_EQ(calls[2].first, "after wait");
  EXPECT_NEAR(calls[2].second, 0.5f + kFrame / 2, kFrame / 2 + 1e-4f);
}

TEST_F(SequenceTest, ALargeStepPlaysEveryStepInOrder) {
  float x = 0;
  std::vector<float> seen;
  auto get = [&] { return x; };
  auto set = [&](float v) { x = v; };
  auto sequence = tween::NewSequence();
  sequence->Append(tween::To(get, set, 1.0f, 0.2f)).Append(tween::To(get, set, 3.0f, 0.2f));
  sequence->AppendCallback([&] { seen.push_back(x); });
  // One update covers both tweens. The second must still start from the 1 that the first leaves,
  // and the callback behind them must see the final 3.
  runner.Update(5);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_EQ(seen, std::vector<float>{3});
  EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(SequenceTest, EmptySequenceCompletesOnTheNextUpdate) {
  int done = 0;
  auto sequence = tween::NewSequence();
  sequence->OnComplete([&] { ++done; });
  // Nothing may complete while the sequence is being built, even with no length; otherwise a
  // completion set after creation would be missed.
  EXPECT_EQ(done, 0);
  runner.Update(kFrame);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(sequence->IsActive());
}

// The board's animation queue: paused, kept sequences played one after another, each one's
// completion (replaced when it is dequeued) playing the next.
TEST_F(SequenceTest, QueuedSequencesPlayOneAfterAnotherAndEmptyOnesPassAtOnce) {
  GameObject* node = GameObject::Create("Node");
  std::deque<TweenPtr> queue;
  bool animating = false;
  std::vector<std::pair<std::string, float>> finished;
  // Calls itself through the completion it installs, so it must be a named std::function that the
  // inner lambda can reach by reference.
  std::function<void()> play_next = [&] {
    if (queue.empty()) {
      animating = false;
      return;
    }
    animating = true;
    TweenPtr next = queue.front();
    queue.pop_front();
    // Takes the place of the completion set in fall. The flag is cleared first, and play_next
    // raises it again if another sequence is waiting.
    next->OnComplete([&] {
      animating = false;
      play_next();
    });
    // Sequences are kept while they wait in the queue; from here on each one is disposed of when
    // it completes, which brings the runner's count back to 0 at the end.
    next->SetAutoKill(true);
    next->Play();
  };
  auto fall = [&](const std::string& name, const std::vector<Vector3>& moves) {
    auto sequence = tween::NewSequence();
    // Paused at once, since a new sequence would otherwise begin on the next update, ahead of its
    // turn.
    sequence->SetAutoKill(false).Pause();
    for (const Vector3& to : moves) {
      auto move = tween::Move(node->transform(), to, 0.8f);
      move->SetAutoKill(false).Pause();
      // Every move is joined, so all of them start together; with no moves the sequence stays
      // empty.
      sequence->Join(move);
    }
    // The clock is a fixture member, which a lambda cannot capture by plain name, so the capture
    // binds a new reference to it.
    sequence->OnComplete([&finished, &now = now, name] { finished.emplace_back(name, now); });
    return sequence;
  };
  auto add = [&](TweenPtr animation) {
    queue.push_back(std::move(animation));
    if (!animating) {
      play_next();
    }
  };
  // The completion set when a sequence is built is replaced when it is played from the queue.
  add(fall("first", {{0, -1, 0}}));
  add(fall("empty", {}));
  add(fall("second", {{0, -2, 0}}));
  Step(0.4f);
  EXPECT_NEAR(node->transform()->GetPosition().y, -0.75f, 0.1f);  // half way, eased out
  // The first fall ends at 0.8 s; the empty sequence passes in that same update and the second
  // fall starts there, so one frame later it has only just left.
  Step(0.4f + kFrame);
  // The second fall goes from -1 to -2 and reads its start when it begins. One frame is about 0.02
  // of its 0.8 s, which eased out gives roughly -1.04.
  EXPECT_LT(node->transform()->GetPosition().y, -1);
  EXPECT_GT(node->transform()->GetPosition().y, -1.1f);
  EXPECT_TRUE(animating);
  Step(0.8f);
  EXPECT_FLOAT_EQ(node->transform()->GetPosition().y, -2);
  EXPECT_FALSE(animating);
  // Stays empty because each completion that would write here was replaced before its sequence
  // played.
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

// A panel's show sequence: kept, paused, replayed from the start by Restart.
struct Panel {
  float alpha = 1;
  float y = 0;
  SequencePtr show;
};

// Timeline from a restart: delay to 0.2, interval to 0.5, then alpha and y move together until
// 1.0. The setters refer to the panel, which must outlive the playing sequence.
SequencePtr BuildShow(Panel& panel) {
  auto sequence = tween::NewSequence();
  sequence->SetDelay(0.2f);
  sequence->AppendInterval(0.3f);
  auto set_alpha = [&panel](float v) { panel.alpha = v; };
  auto get_alpha = [&panel] { return panel.alpha; };
  auto fade = tween::FromTo(get_alpha, set_alpha, 0.0f, 1.0f, 0.5f);
  fade->SetEase(Ease::Linear);
  sequence->Append(fade);
  sequence->Join(
      tween::FromTo([&panel] { return panel.y; }, [&panel](float v) { panel.y = v; }, 100.0f, 0.0f, 0.5f));
  sequence->SetAutoKill(false).Pause();
  return sequence;
}

TEST_F(SequenceTest, RestartOfAPausedSequenceReplaysFromTheStartWithDelayAndIntervals) {
  Panel panel;
  panel.show = BuildShow(panel);
  struct Case {
    const char* name;
    float played_before;  // how far it played before the restart (-1: never)
    bool pause_first;
  };
  // All cases share one panel and run in order, so each begins with what the one before left: a
  // completed, kept sequence. Only the first meets a sequence that has never played.
  const Case cases[] = {{"never played, paused", -1, true},
                        {"paused half way", 0.75f, true},
                        {"completed and kept", 2.0f, false},
                        {"restarted while playing", 0.6f, false}};
  for (const Case& c : cases) {
    if (c.played_before >= 0) {
      panel.show->Restart();
      Step(c.played_before);
    }
    if (c.pause_first) {
      panel.show->Pause();
    }
    panel.show->Restart();
    EXPECT_TRUE(panel.show->IsPlaying()) << c.name;
    // Without an earlier play the alpha still has its initial 1, so the return to 0 is checked
    // just for the other cases.
    if (c.played_before >= 0) {
      EXPECT_FLOAT_EQ(panel.alpha, 0) << c.name << ": back at the start at once";
    }
    Step(0.45f);  // inside the delay and the interval: the fade has not begun
    // Elapsed leaves out the delay: after 0.45 s it stands near 0.25, so time is running although
    // no value has moved yet.
    EXPECT_EQ(panel.show->Elapsed() > 0.2f, true) << c.name;
    if (c.played_before >= 0) {
      EXPECT_FLOAT_EQ(panel.alpha, 0) << c.name;
    }
    Step(0.3f);  // 0.75 s: half the fade
    EXPECT_NEAR(panel.alpha, 0.5f, 0.05f) << c.name;
    Step(0.3f);
    EXPECT_FLOAT_EQ(panel.alpha, 1) << c.name;
    EXPECT_FLOAT_EQ(panel.y, 0) << c.name;
    EXPECT_TRUE(panel.show->IsComplete()) << c.name;
    EXPECT_TRUE(panel.show->IsActive()) << c.name;
  }
}

TEST_F(SequenceTest, ASetStepThenADrivingStepStartsFromTheSetValue) {
  // Each replay first sets the start value, then drives from what it finds.
  float scale = 5;
  auto get = [&] { return scale; };
  auto set = [&](float v) { scale = v; };
  auto inner = tween::NewSequence();
  // Both steps sit at time 0, so the order of adding matters: the zero-length one must write 2
  // before the driving one reads its start.
  inner->Join(tween::To(get, set, 2.0f, 0));
  auto drive = tween::To(get, set, 10.0f, 1.0f);
  drive->SetEase(Ease::Linear);
  inner->Join(drive);
  auto step = tween::NewSequence();
  step->AppendInterval(0.2f).Append(inner);
  step->SetAutoKill(false);
  Step(0.7f);
  // After the 0.2 interval the drive is half way: 2 + 8 * 0.5 = 6. Had it started from the initial
  // 5, this would be 7.5.
  EXPECT_NEAR(scale, 6, 0.15f);
  Step(1);
  EXPECT_FLOAT_EQ(scale, 10);
  step->Restart();
  Step(0.7f);
  // The value was 10 before the replay, so reaching 6 again shows that the set step ran anew.
  EXPECT_NEAR(scale, 6, 0.15f);
}

TEST_F(SequenceTest, ATweenInASequenceIsDrivenByTheSequenceOnly) {
  float x = 0;
  auto child = tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f);
  auto sequence = tween::NewSequence();
  sequence->Append(child);
  sequence->Pause();
  child->Play();  // no effect: the sequence decides
  Step(0.5f);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_TRUE(child->IsNested());
  sequence->Play();
  child->Pause();  // no effect either
  Step(0.5f);
  // Half way through the step, the default ease-out curve is already well past 0.5.
  EXPECT_GT(x, 0.5f);
  // Killing the sequence kills its steps, and none of their callbacks runs.
  int child_calls = 0;
  // Attached just before the kill, so the count can only come from updates after it.
  child->OnUpdate([&] { ++child_calls; });
  sequence->Kill();
  Step(1);
  EXPECT_FALSE(child->IsActive());
  EXPECT_EQ(child_calls, 0);
}

TEST_F(SequenceTest, AStepWhoseObjectDiesIsDroppedAndTheSequenceGoesOn) {
  GameObject* node = GameObject::Create("Node");
  int done = 0;
  auto move = tween::Move(node->transform(), {0, 5, 0}, 1.0f);
  auto sequence = tween::NewSequence();
  // The joined wait keeps the sequence 1 s long after the move is gone, so completion is still due
  // 1 s after the start.
  sequence->Append(move).Join(tween::Wait(1.0f));
  sequence->OnComplete([&] { ++done; });
  Step(0.3f);
  DestroyImmediate(node);
  Step(1);
  EXPECT_FALSE(move->IsActive());
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, AStepMayKillItsSequence) {
  std::vector<std::string> calls;
  auto sequence = tween::NewSequence();
  // A strong handle captured in the sequence's own step would make the sequence keep itself alive.
  std::weak_ptr<Sequence> weak = sequence;
  sequence->Append(tween::Wait(0.1f));
  sequence->AppendCallback([&, weak] {
    calls.emplace_back("kill");
    weak.lock()->Kill();
  });
  // Placed at the same time as the killing callback, so this shows that the kill takes effect
  // within the same update.
  sequence->AppendCallback([&] { calls.emplace_back("after kill"); });
  sequence->Append(tween::Wait(0.1f)).OnComplete([&] { calls.emplace_back("complete"); });
  Step(0.5f);
  EXPECT_EQ(calls, std::vector<std::string>{"kill"});
}

TEST_F(SequenceTest, YoyoLoopsComeBackAndRestartLoopsBeginAgain) {
  struct Case {
    const char* name;
    LoopType type;
    float at;
    float expected;
  };
  // One loop lasts 0.25 + 0.1 + 0.25 = 0.6. At 0.7 the restarted first tween is 0.1 / 0.25 = 0.4
  // on its way from 0 to 1; at 0.85 the yoyo is back at 0.6 - 0.25 = 0.35, where the second tween
  // starts from 1.
  const Case cases[] = {{"restart, into the second loop", LoopType::Restart, 0.7f, 0.4f},
                        {"restart, end", LoopType::Restart, 1.5f, 2.0f},
                        {"yoyo, coming back", LoopType::Yoyo, 0.85f, 1.0f},
                        {"yoyo, end", LoopType::Yoyo, 1.5f, 0.0f}};
  for (const Case& c : cases) {
    float x = 0;
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    auto sequence = tween::NewSequence();
    sequence->Append(tween::To(get, set, 1.0f, 0.25f)->SetEase(Ease::Linear).SetDelay(0).SetAutoKill(true));
    sequence->AppendInterval(0.1f);
    auto second = tween::To(get, set, 2.0f, 0.25f);
    second->SetEase(Ease::Linear);
    sequence->Append(second);
    sequence->SetLoops(2, c.type);
    Step(c.at, 0.05f);
    EXPECT_NEAR(x, c.expected, 0.06f) << c.name;
    // The setters write to a local of this loop pass, so no tween may live on into the next one.
    sequence->Kill();
  }
}

TEST_F(SequenceTest, BadStepsAreRefusedWithAnError) {
  LogCapture capture;
  auto sequence = tween::NewSequence();
  auto killed = tween::Wait(1);
  killed->Kill();
  auto once = tween::Wait(0.5f);
  auto other = tween::NewSequence();
  other->Append(once);
  // A refused step leaves the chain usable. Four errors come from here: a killed tween, one that
  // another sequence holds, the sequence itself and null.
  sequence->Append(killed).Append(once).Append(sequence).Append(nullptr);
  auto outer = tween::NewSequence();
  // Accepted without an error; it is what makes adding the outer sequence below a cycle, the fifth
  // error.
  outer->Append(sequence);
  sequence->Append(outer);  // would hold itself
  EXPECT_EQ(sequence->StepCount(), 0u);
  EXPECT_FLOAT_EQ(sequence->Duration(), 0);
  EXPECT_EQ(capture.Lines().size(), 5u);
  EXPECT_TRUE(capture.Contains("cannot add a killed tween"));
  EXPECT_TRUE(capture.Contains("already in a sequence"));
  EXPECT_TRUE(capture.Contains("a sequence into itself"));
}

}  // namespace
}  // namespace engine
