#pragma once
// Read-only views of the current world's clock and the application settings the game touches.

#include "engine/scene/world.h"

namespace engine::Time {

// Engine time in seconds (inside a fixed step: the time of that step).
inline double time() { return World::Get().GetClock().time; }
inline float deltaTime() { return World::Get().GetClock().delta_time; }
inline float fixedDeltaTime() { return World::Get().GetClock().fixed_delta_time; }
inline long frameCount() { return World::Get().GetClock().frame_count; }
// Seconds since start-up as the platform measured them (the headless platform: as stepped).
inline double realtimeSinceStartup() { return World::Get().GetClock().realtime; }

}  // namespace engine::Time

namespace engine::Application {

// 2147483647 (or any value <= 0) means no cap: the platform runs as fast as vsync allows.
inline constexpr int kNoFrameRateCap = 2147483647;
void SetTargetFrameRate(int frames_per_second);
int GetTargetFrameRate();
// Asks the program to end after this frame.
void Quit();
bool IsQuitRequested();
void ClearQuitRequest();

}  // namespace engine::Application
