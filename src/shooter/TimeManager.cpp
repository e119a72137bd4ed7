/*
 * Sets game speed and physics step together: a scale of 0.5 gives 0.01-second steps.
 */
#include "shooter/TimeManager.h"

#include "platform/core/Time.h"

void TimeManager::SetTimeScale(float value) {
    engine::Time::SetTimeScale(value);
    engine::Time::SetFixedDeltaTime(value * NormalFixedStep);
}

bool TimeManager::Paused() { return engine::Time::timeScale() < PausedBelow; }
