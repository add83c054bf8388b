#pragma once
// A world whose scheduler is up and stepping, advanced one frame at a time, and a recorder
// that writes "frame label" for every callback it hands out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/timing/time_drop_manager.h"

namespace timing_test {

struct Recorder {
  int frame = 0;
  std::vector<std::string> events;

  torchfall::Quorbel::TimeDropDelegate Mark(const std::string& label) {
    return [this, label](torchfall::Quorbel::TimeDropData* /*entry*/) { Note(label); };
  }
  void Note(const std::string& label) { events.push_back(std::to_string(frame) + " " + label); }
};

// `label` at each of `frames`, in order.
inline std::vector<std::string> At(const std::vector<int>& frames, const std::string& label) {
  std::vector<std::string> out;
  out.reserve(frames.size());
  for (int frame : frames) {
    out.push_back(std::to_string(frame) + " " + label);
  }
  return out;
}

class SchedulerWorld {
 public:
  // `step`: the physics step; `frame_seconds`: the length of one frame (a frame holds as many
  // steps as fit).
  explicit SchedulerWorld(float step = 0.02f, float frame_seconds = 0.02f) : frame_seconds_(frame_seconds) {
    world.GetClock().fixed_delta_time = step;
    loop.SetMaximumDeltaTime(frame_seconds + 1);
    torchfall::Quorbel::TimeDropManager::InstenceTimeDrop();
    loop.RunFrame(0);  // the manager starts: it steps from the next frame on
  }

  // Runs one frame; the recorder's frame number counts from 1.
  void Frame(Recorder& recorder) {
    ++recorder.frame;
    loop.RunFrame(frame_seconds_);
  }

  engine::World world;
  engine::FrameLoop loop{world};

 private:
  float frame_seconds_;
};

}  // namespace timing_test
