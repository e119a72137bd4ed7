#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/ForcedBubblesLevelInfo.h"
#include "levels/LevelInfo.h"

/// The level catalogue: the initial levels, played once in order, then the main rotation, then the
/// last third of the levels again and again (LevelCatalogueAsset::PlayedLevel), and the forced
/// colour orders of chosen level numbers.
class LevelsData {
public:
    std::vector<ForcedBubblesLevelInfo> forcedBubblesLevels;
    /// Levels 1 to N; never empty (the loader refuses a catalogue without one).
    std::vector<LevelInfo> initialLevels;
    std::vector<LevelInfo> mainRotation;

    /// Chooses the level to play and prepares it: the one asked for by ReplayLevel, else the one the
    /// stored progress selects. The record returned lives in this catalogue.
    LevelInfo& GetLevelInfo();

    /// Every load plays level `levelNumber` (1 on) again, until PlayProgress: a won level played
    /// again is retried and restarted as itself. Held only while the game runs, never stored, so
    /// the next launch goes on from the progress.
    void ReplayLevel(int32_t levelNumber) { _replayLevel = levelNumber; }
    /// Back to the level the stored progress selects.
    void PlayProgress() { _replayLevel.reset(); }
    std::optional<int32_t> ReplayedLevel() const { return _replayLevel; }

    /// "LEVEL " and the number, the label tools show a record by; the game never reads it.
    static std::string LevelLabel(size_t levelNumber);
    /// Labels every record by the number it first plays as: position + 1 among the initial levels,
    /// N + position + 1 in the rotation.
    void RefreshLabels();

private:
    std::optional<int32_t> _replayLevel;
};
