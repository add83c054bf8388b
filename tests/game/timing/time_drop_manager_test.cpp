// The scheduler: periods, the end callbacks, cancellation, midways, the overshoot that carries
// over, the remaining-time texts and the silent drop at a scene change.

#include "game/timing/time_drop_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/timing/timing_fixture.h"

using namespace torchfall;
using namespace torchfall::Quorbel;
using timing_test::At;
using timing_test::Recorder;
using timing_test::SchedulerWorld;

namespace {

// Both ends are included, hence the + 1: Range(1, 80) holds 80 numbers, and first equal to last
// gives one. last must not lie below first - 1, because the negative length would turn into a huge
// std::size_t.
std::vector<int> Range(int first, int last) {
  std::vector<int> out(static_cast<std::size_t>(last - first + 1));
  std::iota(out.begin(), out.end(), first);
  return out;
}

// The first list is taken by value, so the caller's list stays as it was and the longer copy is
// handed back. The order matters to the comparison: the events of b are expected after the last
// one of a.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of the schedule table. step and frame_seconds go to the world's constructor; where they
// are equal a frame runs one step, so frame numbers in expected can be read as step numbers.
struct ScheduleCase {
  std::string name;
  float step = 0.02f;
  float frame_seconds = 0.02f;
  int frames = 0;
  // Before the first frame.
  std::function<void(Recorder&, SchedulerWorld&)> setup;
  // After each frame.
  std::function<void(Recorder&, SchedulerWorld&)> after_frame;
  std::vector<std::string> expected;
};

// Runs each row in a world of its own and compares the whole event list, so an extra, missing or
// misplaced callback fails the row just as a wrong frame does.
TEST(TimeDropManager, RunsEachScheduleAsWritten) {
  // Declared outside the table because the lambdas capture it by reference: setup stores the entry
  // here and after_frame of the same row cancels, freezes or restarts it.
  std::shared_ptr<TimeDropData> held;
  // In the row with period 0.75 the time left over is kept: two steps of 0.5 give 1.0, which fires
  // and leaves 0.25; step 3 brings that to 0.75, fires again and leaves 0. The pattern then
  // repeats on 5, 6 and 8, 9. These values are exact in binary, so no rounding can shift a step.
  // The count of 0 in that row does not end the run within its 9 steps.
  const std::vector<ScheduleCase> cases = {
      {"80 periods, then StopAction, then CallBackAction, once each", 0.02f, 0.02f, 84,
       [&](Recorder& r, SchedulerWorld&) {
         // The row runs 84 frames for 80 periods, so the four spare frames would show a late tick
         // or a second end callback.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), 80);
         held->StopAction = r.Mark("stop");
         held->CallBackAction = r.Mark("callback");
       },
       nullptr, Join(At(Range(1, 80), "tick"), {"80 stop", "80 callback"})},
      {"period 0.75 with a step of 0.5 fires on steps 2, 3, 5, 6, 8, 9", 0.5f, 0.5f, 9,
       [&](Recorder& r, SchedulerWorld&) { TimeDropManager::AddTime(0.75f, r.Mark("tick"), 0); }, nullptr,
       At({2, 3, 5, 6, 8, 9}, "tick")},
      {"added and cancelled before the next step fires nothing",
       0.02f,
       0.02f,
       5,
       [&](Recorder& r, SchedulerWorld&) {
         // No frame runs between adding and cancelling, so the entry is still waiting. The
         // cancellation is accepted and returns true, yet neither end callback is heard, unlike
         // the cancellation of a running entry below.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), 3);
         held->StopAction = r.Mark("stop");
         held->CallBackAction = r.Mark("callback");
         EXPECT_TRUE(TimeDropManager::TimeSuspend(held));
       },
       nullptr,
       {}},
      {"a period of 0 fires once per step", 0.02f, 0.02f, 5,
       [&](Recorder& r, SchedulerWorld&) {
         // A period of 0 does not loop within one step: three periods take three steps, and the
         // stop comes with the third.
         held = TimeDropManager::AddTime(0, r.Mark("tick"), 3);
         held->StopAction = r.Mark("stop");
       },
       nullptr, Join(At({1, 2, 3}, "tick"), {"3 stop"})},
      {"an endless entry runs until cancelled with its end callbacks", 0.02f, 0.02f, 6,
       [&](Recorder& r, SchedulerWorld&) {
         // A count of -1 never runs out, so the end callbacks can come here from the cancellation
         // alone.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), -1);
         held->StopAction = r.Mark("stop");
         held->CallBackAction = r.Mark("callback");
       },
       [&](Recorder& r, SchedulerWorld&) {
         // This runs after the steps of frame 3, so the third tick is already noted and the end
         // callbacks carry the same frame number. Passing true fires StopAction first, then
         // CallBackAction.
         if (r.frame == 3) {
           EXPECT_TRUE(TimeDropManager::TimeSuspend(held, true));
         }
       },
       Join(At({1, 2, 3}, "tick"), {"3 stop", "3 callback"})},
      {"a cancellation without end callbacks is silent", 0.02f, 0.02f, 5,
       [&](Recorder& r, SchedulerWorld&) {
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), -1);
         held->StopAction = r.Mark("stop");
         held->CallBackAction = r.Mark("callback");
       },
       [&](Recorder& r, SchedulerWorld&) {
         if (r.frame == 2) {
           EXPECT_TRUE(TimeDropManager::TimeSuspend(held, false));
         }
       },
       At({1, 2}, "tick")},
      {"cancelling a running entry twice fires its CallBackAction twice",
       0.02f,
       0.02f,
       4,
       [&](Recorder& r, SchedulerWorld&) {
         // The second call comes before another step, while the scheduler still knows the entry.
         // It therefore returns true again and repeats the callback; the three frames that follow
         // add no event.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), -1);
         held->CallBackAction = r.Mark("callback");
       },
       [&](Recorder& r, SchedulerWorld&) {
         if (r.frame == 1) {
           EXPECT_TRUE(TimeDropManager::TimeSuspend(held));
           EXPECT_TRUE(TimeDropManager::TimeSuspend(held));
         }
       },
       {"1 tick", "1 callback", "1 callback"}},
      {"cancelled and started again before the next step runs on from its reset", 0.02f, 0.02f, 5,
       [&](Recorder& r, SchedulerWorld&) { held = TimeDropManager::AddTime(0.04f, r.Mark("tick"), 2); },
       [&](Recorder& r, SchedulerWorld&) {
         // The period of 0.04 needs two steps and one has passed. Adding the entry again starts
         // its time from zero, so it fires on 3 and 5; had the first step still counted, it would
         // fire on 2 and 4.
         if (r.frame == 1) {
           TimeDropManager::TimeSuspend(held);
           TimeDropManager::AddTime(held);
         }
       },
       At({3, 5}, "tick")},
      {"isStartAct fires StartAction in place of Data, once",
       0.02f,
       0.02f,
       3,
       [&](Recorder& r, SchedulerWorld&) {
         // Three periods give three calls in total: StartAction takes the first one, which leaves
         // two for Data.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), 3);
         held->StartAction = r.Mark("start");
         held->isStartAct = true;
       },
       nullptr,
       {"1 start", "2 tick", "3 tick"}},
      {"a frozen entry keeps its time", 0.02f, 0.02f, 6,
       [&](Recorder& r, SchedulerWorld&) { held = TimeDropManager::AddTime(0.04f, r.Mark("tick"), 2); },
       [&](Recorder& r, SchedulerWorld&) { held->isDropTime = r.frame >= 1 && r.frame < 3; },
       At({4, 6}, "tick")},
      {"a Time midway starts its entry once per run",
       0.02f,
       0.02f,
       12,
       [&](Recorder& r, SchedulerWorld&) {
         // The outer time passes 0.03 on step 2, at 0.04, and the callback of the started entry is
         // seen on step 4. The outer run lasts two periods, about 10 steps, so the 12 frames would
         // also show a second start in the second period.
         auto outer = std::make_shared<TimeDropData>(0.1f, TimeDropDelegate{}, 2, TimeDropDelegate{});
         outer->Mids.emplace_back(midwayDropState::Time, 0.03f,
                                  std::make_shared<TimeDropData>(0.02f, r.Mark("midway")));
         held = TimeDropManager::AddTime(outer);
       },
       nullptr,
       {"4 midway"}},
      {"a percentage midway fires at its share of the period",
       0.02f,
       0.02f,
       6,
       [&](Recorder& r, SchedulerWorld&) {
         // Half of 0.1 is 0.05, which the steps pass at 0.06 on step 3. The callback comes two
         // steps later, the same distance as in the Time row.
         auto outer = std::make_shared<TimeDropData>(0.1f, TimeDropDelegate{}, 1, TimeDropDelegate{});
         outer->Mids.emplace_back(midwayDropState::percentage, 0.5f,
                                  std::make_shared<TimeDropData>(0.02f, r.Mark("midway")));
         TimeDropManager::AddTime(outer);
       },
       nullptr,
       {"5 midway"}},
      {"an Allpercentage midway fires at its share of all periods",
       0.02f,
       0.02f,
       8,
       [&](Recorder& r, SchedulerWorld&) {
         // The share is taken of 4 x 0.02 = 0.08, so the mark is 0.04 and is reached on step 2.
         // Half of a single period would be 0.01, already reached on step 1.
         auto outer = std::make_shared<TimeDropData>(0.02f, TimeDropDelegate{}, 4, TimeDropDelegate{});
         outer->Mids.emplace_back(midwayDropState::Allpercentage, 0.5f,
                                  std::make_shared<TimeDropData>(0.02f, r.Mark("midway")));
         TimeDropManager::AddTime(outer);
       },
       nullptr,
       {"4 midway"}},
      {"a frame midway counts frames, not steps",
       0.02f,
       0.04f,
       5,
       [&](Recorder& r, SchedulerWorld&) {
         // A frame of 0.04 holds two steps of 0.02, which sets the two counts apart: six steps
         // have run by the end of frame 3. The outer entry is endless so that it cannot finish
         // before its midway is due.
         auto outer = std::make_shared<TimeDropData>(0.02f, TimeDropDelegate{}, -1, TimeDropDelegate{});
         outer->Mids.emplace_back(midwayDropState::frame, 3.0f,
                                  std::make_shared<TimeDropData>(0.02f, r.Mark("midway")));
         TimeDropManager::AddTime(outer);
       },
       nullptr,
       {"3 midway"}},
      {"a scene change drops every entry silently; the next entry makes a new manager", 0.02f, 0.02f, 8,
       [&](Recorder& r, SchedulerWorld&) {
         // Two entries are left for the scene change to drop: one that has been ticking, with both
         // end callbacks set, and one whose period of a second is far from over. Neither may be
         // heard again.
         held = TimeDropManager::AddTime(0.02f, r.Mark("tick"), -1);
         held->StopAction = r.Mark("stop");
         held->CallBackAction = r.Mark("callback");
         TimeDropManager::AddTime(1.0f, r.Mark("waiting"));
       },
       [&](Recorder& r, SchedulerWorld& w) {
         if (r.frame != 2) {
           return;
         }
         // The old scene has to be fetched before the switch, since GetActiveScene answers with
         // the new one afterwards.
         engine::Scene* old = w.world.GetActiveScene();
         w.world.SetActiveScene(w.world.CreateScene("Next"));
         w.world.UnloadScene(old);
         EXPECT_EQ(TimeDropManager::TimeDropInstence(), nullptr);
         EXPECT_TRUE(TimeDropManager::Drop().empty());
         EXPECT_FALSE(TimeDropManager::TimeSuspend(held)) << "no longer known";
         // No call to set up a manager is needed first: adding an entry is enough to bring a new
         // one up. With no count given the entry fires once, so the remaining frames stay silent.
         TimeDropManager::AddTime(0.02f, r.Mark("after"));
       },
       // The new manager starts in frame 3 after that frame's steps, and steps from frame 4.
       Join(At({1, 2}, "tick"), {"4 after"})},
  };
  for (const ScheduleCase& c : cases) {
    SchedulerWorld world(c.step, c.frame_seconds);
    Recorder recorder;
    // Lets go of the entry of the previous row, whose callbacks point at a recorder that no longer
    // exists. A row that does not set held starts from null.
    held = nullptr;
    // The world has already run a frame of zero length, so an entry with a period of one step that
    // is added here fires in frame 1.
    c.setup(recorder, world);
    for (int i = 0; i < c.frames; ++i) {
      world.Frame(recorder);
      // The frame's steps are over by now, so a change made here shows from the next frame on. In
      // the frozen row isDropTime is set after frames 1 and 2 and cleared after frame 3: the 0.02
      // gathered in frame 1 is kept, and frame 4 completes the 0.04.
      if (c.after_frame) {
        c.after_frame(recorder, world);
      }
    }
    EXPECT_EQ(recorder.events, c.expected) << c.name;
  }
}

// The first entry cancels everything from inside its own callback, while the step is still going
// through the entries. The second entry must lose its tick but still get its CallBackAction, and
// the first one's must come once, although its single period ends in that same step.
TEST(TimeDropManager, ACallbackMayCancelEverythingMidStep) {
  SchedulerWorld world;
  Recorder recorder;
  auto first = TimeDropManager::AddTime(0.02f, [&](TimeDropData*) {
    recorder.Note("first");
    TimeDropManager::TimeSupendAll(true);
  });
  first->CallBackAction = recorder.Mark("first callback");
  // The callback can be set on the returned entry after adding it, because no step runs before the
  // first Frame call.
  TimeDropManager::AddTime(0.02f, recorder.Mark("second"), -1)->CallBackAction =
      recorder.Mark("second callback");
  world.Frame(recorder);
  // A second frame gives any entry that survived the cancellation a chance to fire.
  world.Frame(recorder);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"1 first", "1 first callback", "1 second callback"}));
  EXPECT_TRUE(TimeDropManager::Drop().empty());
}

// The soak's question after every action: does the scheduler still hold an entry for an owner
// that is gone? Waiting and running entries count, cancelled ones and entries of no one do not.
TEST(TimeDropManager, CountsTheEntriesLeftBehindByAnOwnerThatIsGone) {
  // Each row gives what happens after the owner is destroyed and how many entries must then count
  // as left behind, which is 0 or 1, since one entry in the world has an owner.
  struct OwnerCase {
    std::string name;
    // What happens to the entry of a node once the node is gone, with the frames between.
    std::function<void(const std::shared_ptr<TimeDropData>&, SchedulerWorld&, Recorder&)> after;
    std::size_t left_behind;
  };
  const std::vector<OwnerCase> cases = {
      {"running, never cancelled", [](auto&, auto& world, auto& r) { world.Frame(r); }, 1},
      {"still waiting", [](auto&, auto&, auto&) {}, 1},
      {"cancelled while running",
       [](const auto& entry, auto& world, auto& r) {
         // The frame makes the waiting entry a running one. Cancelling it must take it out of the
         // count at once, without another step to remove it.
         world.Frame(r);
         TimeDropManager::TimeSuspend(entry, false);
       },
       0},
      {"cancelled, then the step removed it",
       [](const auto& entry, auto& world, auto& r) {
         TimeDropManager::TimeSuspend(entry);
         world.Frame(r);
       },
       0},
      {"cancelled and added again",
       [](const auto& entry, auto& world, auto& r) {
         // Owner stays set on the entry through the cancellation, so adding it again makes it
         // count again.
         world.Frame(r);
         TimeDropManager::TimeSuspend(entry);
         TimeDropManager::AddTime(entry);
       },
       1},
      {"finished by itself",
       [](auto&, auto& world, auto& r) {
         // The entry has three periods of one step, so it ends in frame 3; the fourth frame is to
         // spare.
         for (int i = 0; i < 4; ++i) {
           world.Frame(r);
         }
       },
       0},
  };
  for (const OwnerCase& c : cases) {
    SchedulerWorld world;
    Recorder recorder;
    engine::GameObject* node = engine::GameObject::Create("node");
    std::shared_ptr<TimeDropData> entry = TimeDropManager::AddTime(0.02f, recorder.Mark("tick"), 3);
    entry->Owner = node->transform();
    // This entry has no owner and outlives every row, so it would show up as one too many if a
    // missing owner were taken for a gone one.
    TimeDropManager::AddTime(0.02f, recorder.Mark("of no one"), -1);
    EXPECT_EQ(TimeDropManager::GoneOwnerCount(), 0u) << c.name << ": the owner is still there";
    // The destruction has to take effect at once: the row "still waiting" runs no frame before the
    // count is read.
    engine::DestroyImmediate(node);
    c.after(entry, world, recorder);
    EXPECT_EQ(TimeDropManager::GoneOwnerCount(), c.left_behind) << c.name;
  }
}

TEST(TimeDropManager, SuspendingWhatIsNeitherRunningNorWaitingChangesNothing) {
  SchedulerWorld world;
  Recorder recorder;
  // This entry is never handed to AddTime. Its callbacks are set so that a cancellation which
  // wrongly fired them would leave an event.
  auto stranger = std::make_shared<TimeDropData>(0.02f, recorder.Mark("tick"));
  stranger->CallBackAction = recorder.Mark("callback");
  stranger->StopAction = recorder.Mark("stop");
  EXPECT_FALSE(TimeDropManager::TimeSuspend(nullptr));
  EXPECT_FALSE(TimeDropManager::TimeSuspend(nullptr, true));
  EXPECT_FALSE(TimeDropManager::TimeSuspend(stranger));
  EXPECT_FALSE(TimeDropManager::TimeSuspend(stranger, true));
  EXPECT_TRUE(recorder.events.empty());
}

TEST(TimeDropManager, WritesTheRemainingTimeInEachStyle) {
  using S = TimeDropManager::SurplusState;
  // period times periods is the whole run: 37.75 x 2 = 75.5 seconds gives 1 minute and 15.5, and
  // 90061 = 86400 + 3600 + 60 + 1 puts a one in each part of the day style.
  struct TextCase {
    std::string name;
    float period;
    int periods;
    S style;
    std::string expected;
  };
  const std::vector<TextCase> cases = {
      {"3725 s in hours", 3725, 1, S::小时, "1时2分钟5秒"},
      {"90 s in minutes", 90, 1, S::分钟, "1分钟30秒"},
      {"minutes keep the fraction of the seconds", 37.75f, 2, S::分钟, "1分钟15.5秒"},
      {"whole seconds without a fraction", 10, 3, S::秒, "30秒"},
      {"seconds with their fraction", 12.5f, 1, S::秒, "12.5秒"},
      {"hours truncate each part", 3725.9f, 1, S::小时, "1时2分钟5秒"},
      {"days", 90061, 1, S::天, "1天1时1分钟1秒"},
  };
  SchedulerWorld world;
  for (const TextCase& c : cases) {
    // The entry is not added to the scheduler. No time has passed for it, so the remaining time is
    // its whole run.
    auto entry = std::make_shared<TimeDropData>(c.period, TimeDropDelegate{}, c.periods, TimeDropDelegate{});
    EXPECT_EQ(TimeDropManager::SurplusSuspend(entry, c.style), c.expected) << c.name;
  }
  // 7 is outside the styles used above; the answer must be an empty optional instead of some text.
  auto entry = std::make_shared<TimeDropData>(5, TimeDropDelegate{}, 1, TimeDropDelegate{});
  EXPECT_EQ(TimeDropManager::SurplusSuspend(entry, static_cast<S>(7)), std::nullopt);
}

TEST(TimeDropManager, ARunTooLongForAnIntStillReads) {
  // Three hundred billion billion seconds: the whole parts would overflow any integer cast.
  SchedulerWorld world;
  // 3e20 is also beyond a 64-bit integer, whose largest value is about 9.2e18.
  auto entry = std::make_shared<TimeDropData>(3e20f, TimeDropDelegate{}, 1, TimeDropDelegate{});
  for (auto style : {TimeDropManager::SurplusState::小时, TimeDropManager::SurplusState::天}) {
    const auto text = TimeDropManager::SurplusSuspend(entry, style);
    ASSERT_TRUE(text.has_value());
    // Checks that the text is complete down to its seconds part, not its digits, which a float of
    // this size cannot hold exactly.
    EXPECT_TRUE(text->ends_with("秒")) << *text;
  }
  EXPECT_FLOAT_EQ(TimeDropManager::SurplusSuspend(entry), 3e20f);
}

}  // namespace
