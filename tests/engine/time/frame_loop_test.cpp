/*
 * Tests the frame loop, its routines and the frame pacer without real time passing. RunFrame is
 * given a frame's length, which drives fixed steps, updates and waiting routines, and components
 * record what they saw for comparison. The pacer is tested apart from the loop: RunPaced simulates
 * a clock with work, vblanks and waits, and the tests count how many presents fall into a window
 * of time.
 */
#include "engine/time/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"

namespace {

using engine::FrameLoop;
using engine::GameObject;

class StepCounter : public engine::Component {
  ENGINE_COMPONENT(StepCounter)

 public:
  StepCounter() = default;
  int fixed_steps = 0;
  int updates = 0;
  std::vector<double> fixed_times;

 protected:
  void FixedUpdate() override {
    // Time is read inside the step, so the list shows the time given to that step and not the time
    // of the frame around it.
    ++fixed_steps;
    fixed_times.push_back(engine::Time::time());
  }
  void Update() override { ++updates; }
};

TEST(FrameLoop, FixedStepsAreCountedOverUnevenFrames) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    int expected_steps;
  };
  // A step is 0.02 s and what is left of a frame carries over. The uneven frames add up to 0.005,
  // 0.038, 0.054, 0.055 and 0.1, so 0, 1, 1, 0 and 3 steps run. The stall of 5 s would be worth
  // 250 steps; the cap of 10 stops slow steps from making the next frame slower still.
  const std::vector<Case> cases = {
      {"exact steps", {0.02f, 0.02f, 0.02f}, 3}, {"half steps add up", {0.01f, 0.01f, 0.01f, 0.01f}, 2},
      {"a long frame catches up", {0.07f}, 3},   {"uneven", {0.005f, 0.033f, 0.016f, 0.001f, 0.045f}, 5},
      {"a stall is capped", {5.0f}, 10},
  };
  for (const Case& test : cases) {
    engine::World world;
    FrameLoop loop(world);
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    loop.RunFrame(0);  // Start runs before the first fixed step counts
    // Resetting the counter leaves just the steps of the listed frames.
    counter->fixed_steps = 0;
    for (float frame : test.frames) {
      loop.RunFrame(frame);
    }
    EXPECT_EQ(counter->fixed_steps, test.expected_steps) << test.name;
  }
}

TEST(FrameLoop, FixedStepsSeeTheirOwnTime) {
  engine::World world;
  FrameLoop loop(world);
  auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
  loop.RunFrame(0);
  // A frame of 0.05 s holds two steps, at 0.02 and 0.04, with 0.01 left over. Afterwards the time
  // must read that of the frame again, not that of the last step.
  loop.RunFrame(0.05f);
  ASSERT_EQ(counter->fixed_times.size(), 2u);
  EXPECT_NEAR(counter->fixed_times[0], 0.02, 1e-6);
  EXPECT_NEAR(counter->fixed_times[1], 0.04, 1e-6);
  EXPECT_NEAR(engine::Time::time(), 0.05, 1e-6);
}

// Runs a scripted routine and records when each step happened.
class Scripted : public engine::Component {
  ENGINE_COMPONENT(Scripted)

 public:
  Scripted() = default;
  std::vector<std::string> log;

  engine::Routine Child() {
    log.push_back("child@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
    log.push_back("child-end@" + std::to_string(engine::Time::frameCount()));
  }
  // Awaiting Child runs it at once, in the same frame, and Main goes on in the frame in which
  // Child ends. No frame is lost at either edge, hence child@7 and end@8 with one NextFrame
  // between them.
  engine::Routine Main() {
    log.push_back("start@" + std::to_string(engine::Time::frameCount()));
    co_await engine::NextFrame{};
    log.push_back("frame@" + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForSeconds{0.5f};
    log.push_back("waited@" + std::to_string(engine::Time::frameCount()));
    co_await Child();
    log.push_back("end@" + std::to_string(engine::Time::frameCount()));
  }
};

TEST(Routines, WaitsResumeInTheRightFrames) {
  engine::World world;
  FrameLoop loop(world);
  auto* owner = GameObject::Create("o")->AddComponent<Scripted>();
  loop.RunFrame(0.1f);  // frame 1
  engine::RoutineHandle handle = engine::StartCoroutine(owner, owner->Main());
  EXPECT_EQ(owner->log, std::vector<std::string>{"start@1"}) << "runs at once up to its first wait";
  for (int i = 0; i < 8; ++i) {
    loop.RunFrame(0.1f);  // frames 2..9
  }
  // Frame 2 resumes; the half-second wait started at t=0.2 ends at t=0.7 (frame 7).
  EXPECT_EQ(owner->log,
            (std::vector<std::string>{"start@1", "frame@2", "waited@7", "child@7", "child-end@8", "end@8"}));
  EXPECT_FALSE(handle.IsRunning());
}

TEST(Routines, EndWithTheirOwnerAndCanBeStopped) {
  engine::World world;
  FrameLoop loop(world);
  GameObject* object = GameObject::Create("o");
  auto* owner = object->AddComponent<Scripted>();
  engine::RoutineHandle first = engine::StartCoroutine(owner, owner->Main());
  // The routine is still waiting at its first NextFrame here. The handle has to stay usable after
  // the owner is gone, since it is asked below.
  engine::Destroy(object);
  loop.RunFrame(0.1f);
  loop.RunFrame(0.1f);
  EXPECT_FALSE(first.IsRunning());

  auto* second_owner = GameObject::Create("p")->AddComponent<Scripted>();
  engine::RoutineHandle second = engine::StartCoroutine(second_owner, second_owner->Main());
  second.Stop();
  loop.RunFrame(0.1f);
  // Two frames have run before this start, hence the 2. Stopped before the next frame, the routine
  // never reaches its second entry.
  EXPECT_EQ(second_owner->log, std::vector<std::string>{"start@2"});
}

// The pointers are copied into the routine, which outlives this call while it waits, so their
// targets must live as long as it does.
engine::Routine WaitsForAFlag(const bool* flag, long* resumed_in) {
  co_await engine::WaitUntil([flag] { return *flag; });
  *resumed_in = engine::Time::frameCount();
}

TEST(Routines, WaitUntilGoesOnInTheFirstFrameItsConditionHolds) {
  engine::World world;
  FrameLoop loop(world);
  bool flag = true;
  long resumed_in = -1;
  // With a null owner no object's destruction ends the routine.
  engine::StartCoroutine(nullptr, WaitsForAFlag(&flag, &resumed_in));
  EXPECT_EQ(resumed_in, 0) << "a condition that holds already does not wait";

  flag = false;
  resumed_in = -1;
  engine::StartCoroutine(nullptr, WaitsForAFlag(&flag, &resumed_in));
  loop.RunFrame(0.1f);
  loop.RunFrame(0.1f);
  EXPECT_EQ(resumed_in, -1);
  // The flag changes between frames. Frames 1 and 2 found it false, so frame 3 is the first that
  // can resume the routine.
  flag = true;
  loop.RunFrame(0.1f);
  EXPECT_EQ(resumed_in, 3);
}

engine::Routine StopsItself(engine::RoutineHandle* self, int* after) {
  // The first part of a routine runs inside StartCoroutine, before the caller has stored the
  // handle. Waiting one frame makes sure that self points to a valid handle.
  co_await engine::NextFrame{};
  self->Stop();
  ++*after;  // the rest of this resume still runs; nothing after the next wait does
  co_await engine::NextFrame{};
  ++*after;
}

TEST(Routines, ARoutineMayStopItself) {
  engine::World world;
  FrameLoop loop(world);
  int after = 0;
  engine::RoutineHandle handle;
  handle = engine::StartCoroutine(nullptr, StopsItself(&handle, &after));
  loop.Advance(0.1f, 0.02f);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace

// A windowed loop on a simulated clock: each frame works `work` seconds (plus a one-off stall),
// presents (waiting for the next vblank when the display has vsync), then waits as the pacer
// says. Returns when each frame was presented and how long the pacer made it wait in all.
struct PacedRun {
  std::vector<double> presents;
  double waited = 0;
};

// One simulated run; times are in seconds, and interval is the frame length the pacer is told to
// keep.
struct PacingCase {
  const char* name;
  double interval;
  double work;
  double vsync_period;  // 0: the display does not hold Present back
  int stall_frame;      // -1: none
  double stall_seconds;
};

PacedRun RunPaced(const PacingCase& c, int frames) {
  engine::FramePacer pacer(c.interval);
  PacedRun run;
  double now = 0.001;
  for (int frame = 0; frame < frames; ++frame) {
    now += c.work + (frame == c.stall_frame ? c.stall_seconds : 0);
    double blocked = 0;
    if (c.vsync_period > 0) {
      // Present returns at the next multiple of the period. The first frame with 0.002 s of work
      // is done at 0.003, so at 60 Hz it is shown at about 0.0167 after being blocked for 0.0137.
      const double vblank = std::ceil(now / c.vsync_period) * c.vsync_period;
      blocked = vblank - now;
      now = vblank;
    }
    run.presents.push_back(now);
    // The pacer is told how long Present was blocked, which lets it distinguish a display that
    // holds the pace from one that does not.
    const double wait = pacer.WaitAfterFrame(now, blocked);
    EXPECT_GE(wait, 0) << c.name;
    run.waited += wait;
    now += wait;
  }
  return run;
}

// The most presents inside any window of `seconds`.
std::size_t MostPresentsWithin(const std::vector<double>& presents, double seconds) {
  std::size_t most = 0;
  std::size_t first = 0;
  for (std::size_t last = 0; last < presents.size(); ++last) {
    // Needs ascending times and a window longer than 0. The window excludes its far end: for
    // presents at 0, 0.5 and 1 and a window of 1, the first drops out when the last comes in, so
    // the answer is 2.
    while (presents[last] - presents[first] >= seconds) {
      ++first;
    }
    most = std::max(most, last - first + 1);
  }
  return most;
}

TEST(FramePacer, NeverLetsMoreFramesThroughThanTheDisplayShows) {
  const std::vector<PacingCase> cases{
      {"tiny frames without vsync", 1.0 / 60, 0.0001, 0, -1, 0},
      {"frames of 10 ms without vsync", 1.0 / 60, 0.010, 0, -1, 0},
      {"a 144 Hz display without vsync", 1.0 / 144, 0.0005, 0, -1, 0},
      {"frames slower than the display", 1.0 / 60, 0.025, 0, -1, 0},
      {"a stall of 200 ms", 1.0 / 60, 0.001, 0, 100, 0.2},
  };
  for (const PacingCase& c : cases) {
    const PacedRun run = RunPaced(c, 1200);
    // Rounded, because 1 divided by the interval may come out just below the whole rate, and a
    // plain cast would then lose a frame.
    const auto per_second = static_cast<std::size_t>(std::lround(1.0 / c.interval));
    EXPECT_LE(MostPresentsWithin(run.presents, 1.0), per_second + 1) << c.name;
    // No burst of frames to make up for lost time either.
    EXPECT_LE(MostPresentsWithin(run.presents, c.interval * 10), 11U) << c.name;
    if (c.work < c.interval && c.stall_frame < 0) {
      // ...and it keeps the pace it is allowed.
      const double seconds = run.presents.back() - run.presents.front();
      // A run of n presents spans n - 1 intervals. Frames slower than the interval and runs with a
      // stall are left out, as they cannot keep the pace.
      EXPECT_NEAR(static_cast<double>(run.presents.size() - 1) / seconds, 1.0 / c.interval, 1.0) << c.name;
    }
  }
}

TEST(FramePacer, FollowsVsyncWithoutWaitingOnTopOfIt) {
  const std::vector<PacingCase> cases{
      {"light frames at 60 Hz", 1.0 / 60, 0.002, 1.0 / 60, -1, 0},
      {"a display a little faster than it says", 1.0 / 60, 0.002, 1.0 / 60.2, -1, 0},
      {"a 120 Hz display that says 60", 1.0 / 60, 0.002, 1.0 / 120, -1, 0},
  };
  for (const PacingCase& c : cases) {
    const PacedRun run = RunPaced(c, 1200);
    // vsync alone holds the pace, at the rate the display really shows: a wait on top of it
    // would only make frames miss their vblank.
    EXPECT_LT(run.waited, 0.001) << c.name;
    // The bound follows the real display rate and not the interval: the cast cuts 61.7 to 61 for
    // the 60.2 Hz display, and the 120 Hz one may show 121.
    EXPECT_LE(MostPresentsWithin(run.presents, 1.0), static_cast<std::size_t>(1.0 / c.vsync_period + 1.5))
        << c.name;
  }
}

TEST(FramePacer, NoIntervalMeansNoWait) {
  // Without vsync nothing else holds these frames back, so a wait could come only from the pacer.
  const PacedRun run = RunPaced({"unpaced", 0, 0.0001, 0, -1, 0}, 100);
  EXPECT_EQ(run.waited, 0);
}

TEST(FramePacer, IntervalIsTheDisplaysUnlessTheGameAsksForFewerFrames) {
  struct Case {
    const char* name;
    int refresh;
    int target;
    double interval;
  };
  // The longer of the two frame lengths wins: 30 asked on a 144 Hz display gives 1/30, while 240
  // on a 60 Hz display stays at 1/60. A refresh rate of 0 counts as 60, which also avoids a
  // division by zero.
  const std::vector<Case> cases{
      {"display says nothing", 0, -1, 1.0 / 60},
      {"144 Hz display", 144, -1, 1.0 / 144},
      {"no cap asked", 75, engine::Application::kNoFrameRateCap, 1.0 / 75},
      {"the game asks for 30", 144, 30, 1.0 / 30},
      {"the game asks for more than the display shows", 60, 240, 1.0 / 60},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(engine::FrameInterval(c.refresh, c.target), c.interval) << c.name;
  }
}
