// The queue and the round sequencer on top of the scheduler: chains, loops, stopping, rounds
// that wait for every member, and the one-shot callback one step after the end.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "game/timing/time_drop_manager.h"
#include "game/timing/time_drop_queue.h"
#include "game/timing/time_drop_round_mgr.h"
#include "game/timing/timing_fixture.h"

using namespace torchfall;
using namespace torchfall::Quorbel;
using timing_test::Recorder;
using timing_test::SchedulerWorld;

namespace {

// Steps of a quarter second: every time below is exact.
constexpr float kQuarter = 0.25f;

// Gives an entry two marks: label for the action at the end of its period and label callback for
// CallBackAction. A natural end notes both, while QueueOnStop(true) notes only the second.
std::shared_ptr<TimeDropData> Entry(float period, Recorder& r, const std::string& label) {
  auto entry = std::make_shared<TimeDropData>(period, r.Mark(label));
  entry->CallBackAction = r.Mark(label + " callback");
  return entry;
}

// One row of the table below. build makes the queue for the recorder it is given, after_frame may
// be empty, and expected is the full list of events in order, each a frame number and a label.
struct QueueCase {
  std::string name;
  int frames = 0;
  std::function<std::shared_ptr<TimeDropQueue>(Recorder&)> build;
  // After each frame, with the started queue.
  std::function<void(Recorder&, TimeDropQueue&)> after_frame;
  std::vector<std::string> expected;
};

TEST(TimeDropQueue, RunsItsChainAsBuilt) {
  const std::vector<QueueCase> cases = {
      {"a looping queue of two runs first, second, first, second",
       9,
       [](Recorder& r) {
         auto queue = std::make_shared<TimeDropQueue>();
         queue->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, r.Mark("first")));
         queue->OnAddQueue(std::make_shared<TimeDropData>(2 * kQuarter, r.Mark("second")));
         // One turn takes 1 + 2 = 3 frames, so in nine frames first ends at 1, 4 and 7 and second
         // at 3, 6 and 9. The next turn starts in the frame that ends the last, with no idle frame
         // between.
         queue->isLoop = true;
         return queue;
       },
       nullptr,
       {"1 first", "3 second", "4 first", "6 second", "7 first", "9 second"}},
      {"a plain queue ends after its last entry, with the queue's own end callbacks",
       5,
       [](Recorder& r) {
         auto queue = std::make_shared<TimeDropQueue>();
         queue->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, r.Mark("first")));
         queue->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, r.Mark("second")));
         queue->StartAction = r.Mark("queue start");
         // A null argument would be noted under another label, so the expected event also shows
         // that the queue passes an entry. In frame 2 the order is the last entry's action, then
         // StopAction, then CallBackAction.
         queue->StopAction = [&r](TimeDropData* last) {
           r.Note(last != nullptr ? "queue stop" : "queue stop, no entry");
         };
         queue->CallBackAction = r.Mark("queue callback");
         return queue;
       },
       nullptr,
       {"0 queue start", "1 first", "2 second", "2 queue stop", "2 queue callback"}},
      {"a midway starts the next entry part-way through the one before",
       5,
       [](Recorder& r) {
         auto queue = std::make_shared<TimeDropQueue>();
         queue->OnAddQueue(std::make_shared<TimeDropData>(4 * kQuarter, r.Mark("long")));
         // End to end, short would start in frame 4 and end in frame 5. Started during long, it
         // ends in frame 4 as well, and long is still noted first.
         queue->OnAddQueue(midwayDropState::percentage, 0.5f,
                           std::make_shared<TimeDropData>(kQuarter, r.Mark("short")));
         return queue;
       },
       nullptr,
       {"4 long", "4 short"}},
      {"QueueOnStop(true) in the first entry fires only CallBackAction listeners",
       6,
       [](Recorder& r) {
         auto queue = std::make_shared<TimeDropQueue>();
         for (const char* name : {"a", "b", "c"}) {
           auto entry = Entry(4 * kQuarter, r, name);
           entry->StopAction = r.Mark(std::string(name) + " stop");
           // The expected list holds none of these marks, not even a start in frame 0. In the case
           // above, by contrast, the queue's own StartAction is noted when the queue starts.
           entry->StartAction = r.Mark(std::string(name) + " start");
           queue->OnAddQueue(entry);
         }
         return queue;
       },
       [](Recorder& r, TimeDropQueue& queue) {
         // Frame 2 is the middle of the first entry, which lasts four. The four frames that follow
         // would show b or c if the stop had only moved the queue on.
         if (r.frame == 2) {
           queue.QueueOnStop(true);
         }
       },
       {"2 a callback"}},
      {"QueueOnStop(true) in the last entry fires its and the queue's CallBackAction",
       6,
       [](Recorder& r) {
         auto queue = std::make_shared<TimeDropQueue>();
         queue->OnAddQueue(Entry(kQuarter, r, "a"));
         // This entry starts when a ends in frame 1 and would end in frame 5. The stop comes in
         // frame 3, and the six frames run past 5, so an end that was still scheduled would be
         // noted.
         auto last = Entry(4 * kQuarter, r, "b");
         last->StopAction = r.Mark("b stop");
         queue->OnAddQueue(last);
         queue->CallBackAction = r.Mark("queue callback");
         return queue;
       },
       [](Recorder& r, TimeDropQueue& queue) {
         if (r.frame == 3) {
           queue.QueueOnStop(true);
         }
       },
       {"1 a", "1 a callback", "3 b callback", "3 queue callback"}},
  };
  for (const QueueCase& c : cases) {
    SchedulerWorld world(kQuarter, kQuarter);
    // Declared before the queue and so destroyed after it, because handlers of the queue hold a
    // reference to the recorder.
    Recorder recorder;
    const std::shared_ptr<TimeDropQueue> queue = c.build(recorder);
    queue->QueueOnStart();
    for (int i = 0; i < c.frames; ++i) {
      world.Frame(recorder);
      // A nullptr in the table makes an empty std::function, and calling one throws.
      if (c.after_frame) {
        c.after_frame(recorder, *queue);
      }
    }
    EXPECT_EQ(recorder.events, c.expected) << c.name;
  }
}

TEST(TimeDropQueue, AStoppedLoopRunsNoMore) {
  SchedulerWorld world(kQuarter, kQuarter);
  Recorder recorder;
  auto queue = std::make_shared<TimeDropQueue>();
  queue->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, recorder.Mark("first")));
  queue->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, recorder.Mark("second")));
  queue->isLoop = true;
  queue->QueueOnStart();
  for (int i = 0; i < 3; ++i) {
    world.Frame(recorder);
  }
  // Three frames in, first has ended for the second time and second is due in frame 4. The stop
  // must cancel that pending entry as well as the later turns, and the scheduler's list must end
  // up empty.
  queue->QueueOnStop(false);
  for (int i = 0; i < 4; ++i) {
    world.Frame(recorder);
  }
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"1 first", "2 second", "3 first"}));
  EXPECT_TRUE(TimeDropManager::Drop().empty());
}

class RoundsTest : public ::testing::Test {
 protected:
  // world_ is a member, so it is built before this body runs and the object is created while a
  // world exists.
  explicit RoundsTest(float step = kQuarter) : world_(step, step) {
    rounds_ = engine::GameObject::Create("Rounds")->AddComponent<TimeDropRoundMgr>();
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      world_.Frame(recorder_);
    }
  }
  // The manager's events take a handler without arguments, so this wraps Note. It captures the
  // fixture, whose recorder must outlive the handlers.
  engine::Delegate<>::HandlerType Mark(const std::string& label) {
    return [this, label] { recorder_.Note(label); };
  }

  SchedulerWorld world_;
  Recorder recorder_;
  TimeDropRoundMgr* rounds_ = nullptr;
};

class RoundsInFiftiethsTest : public RoundsTest {
 protected:
  RoundsInFiftiethsTest() : RoundsTest(0.02f) {}
};

TEST_F(RoundsInFiftiethsTest, TwoRoundsEndAtTwoAndFourSecondsThenRemoveThenCallBack) {
  // The delay comes before each round, the first included: 1 s delay + 1 s entry ends the first
  // round at 2 s, and the same again ends the second at 4 s. 260 steps of 0.02 make 5.2 s, enough
  // for the callback too.
  rounds_->DropNextTime = 1;
  std::vector<double> ended;
  for (const char* name : {"first", "second"}) {
    auto entry = std::make_shared<TimeDropData>(1.0f, recorder_.Mark(name));
    entry->StopAction = [&ended](TimeDropData*) { ended.push_back(engine::Time::time()); };
    rounds_->DropDataAdd(std::vector{entry}, false);
  }
  rounds_->OnStartAction += Mark("start");
  rounds_->OnRemoveAction += Mark("remove");
  rounds_->OnCallBack += Mark("callback");
  const double started = engine::Time::time();
  rounds_->OnStart();
  // The flag is set by OnStart itself, already during the delay before the first round.
  EXPECT_TRUE(rounds_->isPlayerDrop);
  Frames(260);

  ASSERT_EQ(ended.size(), 2u);
  // Fifty float steps of 0.02 fall just short of a second, so each second takes one step more.
  EXPECT_NEAR(ended[0] - started, 2.0, 0.1);
  EXPECT_NEAR(ended[1] - started, 4.0, 0.1);
  ASSERT_EQ(recorder_.events.size(), 5u) << ::testing::PrintToString(recorder_.events);
  // stoi reads the frame number at the front of the event and stops at the space. Taking the frame
  // from the run keeps the test independent of float rounding, while remove must still share that
  // frame and callback must follow in the next.
  const int second_end = std::stoi(recorder_.events[2]);
  EXPECT_EQ(recorder_.events[0], "0 start");
  EXPECT_EQ(recorder_.events[3], std::to_string(second_end) + " remove");
  EXPECT_EQ(recorder_.events[4], std::to_string(second_end + 1) + " callback") << "one step after the end";
  EXPECT_FALSE(rounds_->isPlayerDrop);
  EXPECT_TRUE(rounds_->DropDatas.empty());
}

TEST_F(RoundsTest, AddsMembersToTheLastRoundOrANewOne) {
  using Shape = std::vector<std::size_t>;
  // rounds lists the number of members expected in each round, in order; logs_null tells whether
  // adding must log a message about null values.
  struct AddCase {
    std::string name;
    std::function<void(TimeDropRoundMgr&)> add;
    Shape rounds;
    bool logs_null;
  };
  const auto entry = [] { return std::make_shared<TimeDropData>(kQuarter, TimeDropDelegate{}); };
  const std::vector<AddCase> cases = {
      {"isAdd on an empty sequence makes the first round",
       [&](TimeDropRoundMgr& m) { m.DropDataAdd(std::vector{entry()}, true); },
       {1},
       false},
      {"isAdd joins the last round",
       [&](TimeDropRoundMgr& m) {
         m.DropDataAdd(std::vector{entry()}, false);
         m.DropDataAdd(std::vector{entry(), entry()}, true);
       },
       {3},
       false},
      {"without isAdd every call is a round",
       [&](TimeDropRoundMgr& m) {
         m.DropDataAdd(std::vector{entry()}, false);
         m.DropDataAdd(std::vector{entry()}, false);
       },
       {1, 1},
       false},
      {"entries drop their nulls, and all nulls add nothing",
       [&](TimeDropRoundMgr& m) {
         // The three calls leave one round with one member: the first loses its null, and the
         // other two have nothing left to add, so they make no empty round.
         m.DropDataAdd(std::vector<std::shared_ptr<TimeDropData>>{nullptr, entry()}, false);
         m.DropDataAdd(std::vector<std::shared_ptr<TimeDropData>>{nullptr}, false);
         m.DropDataAdd(std::vector<std::shared_ptr<TimeDropData>>{}, false);
       },
       {1},
       false},
      {"queues keep their nulls and say so",
       [&](TimeDropRoundMgr& m) {
         // Unlike a list of entries, a list of queues keeps its null, so the round counts two
         // members. The null is dropped only when the sequence starts.
         m.DropDataAdd(
             std::vector<std::shared_ptr<TimeDropQueue>>{nullptr, std::make_shared<TimeDropQueue>()}, false);
       },
       {2},
       true},
      {"members keep their nulls and say so",
       [&](TimeDropRoundMgr& m) {
         m.DropDataAdd(std::vector<std::shared_ptr<TimeDrop>>{entry(), nullptr}, false);
       },
       {2},
       true},
  };
  for (const AddCase& c : cases) {
    auto* manager = engine::GameObject::Create(c.name)->AddComponent<TimeDropRoundMgr>();
    // Created for each case just before the add, so a message from an earlier case cannot count
    // for this one.
    engine::LogCapture log;
    c.add(*manager);
    Shape shape;
    for (const auto& round : manager->DropDatas) {
      shape.push_back(round.size());
    }
    EXPECT_EQ(shape, c.rounds) << c.name;
    EXPECT_EQ(log.Contains("存在空值"), c.logs_null) << c.name;
  }
}

TEST_F(RoundsTest, NullMembersAreLeftOutWhenTheSequenceStarts) {
  rounds_->DropNextTime = 0;
  auto entry = std::make_shared<TimeDropData>(kQuarter, recorder_.Mark("entry"));
  rounds_->DropDataAdd(std::vector<std::shared_ptr<TimeDrop>>{nullptr, entry, nullptr}, false);
  // This round has no member that could ever report its end. It must be skipped at the start, so
  // remove comes in frame 2, together with the end of the only real entry.
  rounds_->DropDataAdd(std::vector<std::shared_ptr<TimeDrop>>{nullptr}, false);
  rounds_->OnRemoveAction += Mark("remove");
  rounds_->OnStart();
  Frames(4);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"2 entry", "2 remove"}));
}

TEST_F(RoundsTest, StartingWhileRunningOnlySchedulesTheCallBack) {
  rounds_->DropNextTime = kQuarter;
  rounds_->DropDataAdd(std::vector{std::make_shared<TimeDropData>(kQuarter, recorder_.Mark("entry"))}, false);
  rounds_->OnStartAction += Mark("start");
  rounds_->OnRemoveAction += Mark("remove");
  rounds_->OnStart();
  rounds_->OnCallBack += Mark("callback");
  // The sequence is already running, so start is noted once, in frame 0, and the entry still ends
  // in frame 2 after one frame of delay and one of its own. The callback comes one step after this
  // call, in frame 1, and not again in frame 3.
  rounds_->OnStart();
  Frames(5);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"0 start", "1 callback", "2 entry", "2 remove"}))
      << "the second start neither restarts nor fires the callback a second time at the end";
}

TEST_F(RoundsTest, StartingWithNoRoundsOnlySchedulesTheCallBack) {
  rounds_->OnStartAction += Mark("start");
  rounds_->OnCallBack += Mark("callback");
  // With no rounds there is no start event and the flag stays false, yet the callback still comes
  // one step later, so a listener waiting for the end is not left hanging.
  rounds_->OnStart();
  Frames(3);
  EXPECT_EQ(recorder_.events, (std::vector<std::string>{"1 callback"}));
  EXPECT_FALSE(rounds_->isPlayerDrop);
}

TEST_F(RoundsTest, ARoundWaitsForEveryMemberAndAQueueCountsOnceAtItsEnd) {
  rounds_->DropNextTime = kQuarter;
  auto looping = std::make_shared<TimeDropQueue>();
  looping->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, recorder_.Mark("loop a")));
  looping->OnAddQueue(std::make_shared<TimeDropData>(kQuarter, recorder_.Mark("loop b")));
  looping->isLoop = true;
  auto slow = std::make_shared<TimeDropData>(5 * kQuarter, recorder_.Mark("slow"));
  rounds_->DropDataAdd(std::vector{looping}, false);
  // true puts slow into the round of the looping queue. That round starts in frame 1 and slow
  // takes five frames, so it ends in frame 6, although the loop finished its first turn in frame
  // 3. One frame of delay and two for last then give frame 9.
  rounds_->DropDataAdd(std::vector{slow}, true);
  rounds_->DropDataAdd(std::vector{std::make_shared<TimeDropData>(2 * kQuarter, recorder_.Mark("last"))},
                       false);
  rounds_->OnRemoveAction += Mark("remove");
  rounds_->OnStart();
  Frames(14);
  // Round one starts in frame 1 (the delay) and runs from frame 2. The loop turns every two
  // frames; once the slow entry ends the round, its turns must not count for the next round,
  // and the end of the sequence stops it.
  EXPECT_EQ(recorder_.events,
            (std::vector<std::string>{"2 loop a", "3 loop b", "4 loop a", "5 loop b", "6 slow", "6 loop a",
                                      "7 loop b", "8 loop a", "9 last", "9 remove"}));
  EXPECT_TRUE(TimeDropManager::Drop().empty()) << "the sequence's end stops the loop";
}

TEST_F(RoundsTest, ClearStopsEverythingSilently) {
  rounds_->DropNextTime = kQuarter;
  auto entry = std::make_shared<TimeDropData>(4 * kQuarter, recorder_.Mark("entry"));
  entry->CallBackAction = recorder_.Mark("callback");
  rounds_->DropDataAdd(std::vector{entry}, false);
  rounds_->DropDataAdd(std::vector{std::make_shared<TimeDropData>(kQuarter, recorder_.Mark("never"))}, false);
  rounds_->OnRemoveAction += Mark("remove");
  rounds_->OnStart();
  Frames(3);
  // Three frames in, the entry is under way and due in frame 5, and the second round would end in
  // frame 7. The eight frames that follow pass both. Clear fires nothing, not even the entry's
  // CallBackAction, which QueueOnStop(true) does fire.
  rounds_->Clear();
  Frames(8);
  EXPECT_TRUE(recorder_.events.empty()) << ::testing::PrintToString(recorder_.events);
  EXPECT_TRUE(rounds_->DropDatas.empty());
  EXPECT_FALSE(rounds_->isPlayerDrop);
}

}  // namespace
