#include "engine/time/frame_loop.h"

#include <gtest/gtest.h>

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
  engine::Destroy(object);
  loop.RunFrame(0.1f);
  loop.RunFrame(0.1f);
  EXPECT_FALSE(first.IsRunning());

  auto* second_owner = GameObject::Create("p")->AddComponent<Scripted>();
  engine::RoutineHandle second = engine::StartCoroutine(second_owner, second_owner->Main());
  second.Stop();
  loop.RunFrame(0.1f);
  EXPECT_EQ(second_owner->log, std::vector<std::string>{"start@2"});
}

engine::Routine WaitsForAFlag(const bool* flag, long* resumed_in) {
  co_await engine::WaitUntil([flag] { return *flag; });
  *resumed_in = engine::Time::frameCount();
}

TEST(Routines, WaitUntilGoesOnInTheFirstFrameItsConditionHolds) {
  engine::World world;
  FrameLoop loop(world);
  bool flag = true;
  long resumed_in = -1;
  engine::StartCoroutine(nullptr, WaitsForAFlag(&flag, &resumed_in));
  EXPECT_EQ(resumed_in, 0) << "a condition that holds already does not wait";

  flag = false;
  resumed_in = -1;
  engine::StartCoroutine(nullptr, WaitsForAFlag(&flag, &resumed_in));
  loop.RunFrame(0.1f);
  loop.RunFrame(0.1f);
  EXPECT_EQ(resumed_in, -1);
  flag = true;
  loop.RunFrame(0.1f);
  EXPECT_EQ(resumed_in, 3);
}

engine::Routine StopsItself(engine::RoutineHandle* self, int* after) {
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
