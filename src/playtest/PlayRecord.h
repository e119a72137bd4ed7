#pragma once
#include <cstdint>

#include "playtest/Strategy.h"

namespace playtest {

/// How one play of a level went.
struct PlayRecord {
    int32_t level = 1;
    Strategy strategy;
    uint32_t seed = 0;

    bool won = false;
    /// Still playing when the frame cap came: nothing ended the level.
    bool softLock = false;
    /// The level's own shots, and how many the bot fired.
    uint32_t shotsAllowed = 0;
    uint32_t shots = 0;
    /// Game seconds from the level's load to its end (to the cap for a soft-lock).
    float seconds = 0.0f;
    uint32_t phases = 0;
    /// Phases the play reached (the one it ended in counted), cleared, and cleared by their first shot.
    uint32_t phasesReached = 0;
    uint32_t phasesCleared = 0;
    uint32_t phasesClearedByFirstShot = 0;
    /// Shots for which the strategy found no aim that reaches anything (then it shot straight up).
    uint32_t blindShots = 0;
    /// Shots whose predicted line (the aim line's) ended on a source, and those of them after
    /// which no source went: where the line and the shot disagreed.
    uint32_t sourceAims = 0;
    uint32_t sourceAimsMissed = 0;
    uint64_t frames = 0;
};

}  // namespace playtest
