#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "playtest/PlayRecord.h"
#include "playtest/Strategy.h"

namespace playtest {

/// The figures of one level under one strategy, over every seed played.
struct LevelFigures {
    int32_t level = 1;
    Strategy strategy;
    uint32_t plays = 0;
    uint32_t wins = 0;
    uint32_t shotsAllowed = 0;
    /// Medians over every play, won or lost (a lost play used every shot).
    float medianShots = 0.0f;
    float medianSeconds = 0.0f;
    /// The level's shots over the strong bot's median shots on it: how much room the level
    /// leaves a player who plays well. Nothing without strong plays of the level.
    std::optional<float> shotsOverStrong;
    uint32_t phasesReached = 0;
    uint32_t phasesClearedByFirstShot = 0;
    uint32_t softLocks = 0;
    uint32_t blindShots = 0;
    uint32_t sourceAims = 0;
    uint32_t sourceAimsMissed = 0;
    uint64_t frames = 0;

    float WinRate() const { return plays ? static_cast<float>(wins) / static_cast<float>(plays) : 0.0f; }
    /// The share of the phases reached that the phase's first shot cleared.
    float FirstShotShare() const {
        return phasesReached ? static_cast<float>(phasesClearedByFirstShot) / static_cast<float>(phasesReached) : 0.0f;
    }

    /// One entry per level and strategy met in `records`, by level, then in the order of
    /// `strategies` (strategies not in it last, by name).
    static std::vector<LevelFigures> Summarise(const std::vector<PlayRecord>& records,
                                               const std::vector<Strategy>& strategies);
    /// The median of `values` (the mean of the middle two for an even count; 0 for none).
    static float Median(std::vector<float> values);

    /// The table a person reads: a block per level, a row per strategy.
    static std::string Table(const std::vector<LevelFigures>& figures);
    /// Every figure, one row per level and strategy, with a header row.
    static std::string Csv(const std::vector<LevelFigures>& figures);
};

}  // namespace playtest
