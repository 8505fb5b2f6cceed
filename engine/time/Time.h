#pragma once

#include <cstdint>

namespace engine {

/// The frame's time values, written by the World at the start of each frame and
/// of each physics step. Read them through World::time.
struct Time {
    /// Scaled seconds of this frame, clamped to maximumDeltaTime before scaling.
    /// Inside a physics step it equals fixedDeltaTime.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    /// The scale in force for this frame; a change made during a frame applies from the next.
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace engine
