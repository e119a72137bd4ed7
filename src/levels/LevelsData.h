#pragma once
#include <string>
#include <vector>

#include "levels/ForcedBubblesLevelInfo.h"
#include "levels/LevelInfo.h"

/// The level catalogue: the initial levels, played once in order, then the main rotation in a
/// cycle for ever, and the forced colour orders of chosen level numbers.
class LevelsData {
public:
    std::vector<ForcedBubblesLevelInfo> forcedBubblesLevels;
    /// Levels 1 to N; never empty (the loader refuses a catalogue without one).
    std::vector<LevelInfo> initialLevels;
    std::vector<LevelInfo> mainRotation;

    /// Chooses the level the stored progress selects and prepares it. The record returned lives in
    /// this catalogue.
    LevelInfo& GetLevelInfo();

    /// "LEVEL " and the number, the label tools show a record by; the game never reads it.
    static std::string LevelLabel(size_t levelNumber);
    /// Labels every record by the number it first plays as: position + 1 among the initial levels,
    /// N + position + 1 in the rotation.
    void RefreshLabels();
};
