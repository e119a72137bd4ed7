#pragma once
#include <cstdint>

namespace engine {

/// The clock of one engine. Scaled values stand still at time scale 0; unscaled ones never do.
struct TimeState {
    float deltaTime = 0.0f;          ///< scaled frame time, from a real delta capped at MAX_DELTA
    float unscaledDeltaTime = 0.0f;  ///< real frame time
    double time = 0.0;               ///< scaled seconds since start, constant within a frame
    double unscaledTime = 0.0;
    double timeSinceLevelLoad = 0.0;
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    uint64_t frameCount = 0;  ///< frames begun; the first frame is 1

    static constexpr float MAX_DELTA = 1.0f / 3.0f;
};

/// Static access to the running engine's clock.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static uint64_t frameCount();
};

}  // namespace engine
