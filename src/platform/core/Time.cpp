/*
 * Reads and sets the clock of the current engine, fetched anew on each call so that nothing here
 * can go stale.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

namespace {
TimeState& State() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
// Kept as a double and narrowed only on reading: near 100000 seconds neighbouring floats lie about
// 0.008 apart.
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(State().timeSinceLevelLoad); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0, which is a pause; so does NaN, as max then returns its first
// argument.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) { State().fixedDeltaTime = std::max(0.0f, step); }
uint64_t Time::frameCount() { return State().frameCount; }

}  // namespace engine
