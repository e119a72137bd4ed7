#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/StarThresholds.h"

/// levels/Levels.json: the levels played once, the rotation played after them, and the fixed
/// colour orders some levels hand out first.
struct LevelCatalogueAsset {
    /// The shooter's first colours for one level number, in order; the level gets one shot each.
    struct Forced {
        uint32_t levelToForce = 1;      // the level number, 1 on
        std::vector<int> colorIndices;  // into BUBBLE_COLOR_NAMES
    };
    struct Level {
        uint32_t bubblesCount = 10;
        std::vector<std::string> phases;               // names in phases/, the bottom (first played) one first
        std::optional<StarThresholds> starThresholds;  // left out: StarThresholds::ForShots at play
    };
    /// In file order, each level number at most once (a later entry for the same level is dropped).
    std::vector<Forced> forcedBubblesLevels;
    std::vector<Level> initialLevels;  // levels 1 to N, at least one
    std::vector<Level> mainRotation;   // levels N + 1 on, then its hardest part again; may be empty

    /// The catalogue level (1 to initialCount + rotationCount) that level number `levelNumber` plays.
    /// Past the last level the rotation's hardest part comes round again: the last third of all
    /// the levels (rounded up, at most the whole rotation), in order, for ever, so a player who
    /// finished the catalogue never drops back to the opening levels. With no rotation the first
    /// level is played again.
    static size_t PlayedLevel(size_t levelNumber, size_t initialCount, size_t rotationCount) {
        const size_t count = initialCount + rotationCount;
        if (levelNumber <= count) return levelNumber;
        if (rotationCount == 0) return 1;
        size_t repeated = (count + 2) / 3;
        if (repeated > rotationCount) repeated = rotationCount;
        return count - repeated + 1 + (levelNumber - count - 1) % repeated;
    }

    /// "LEVEL " and the number: how the loader's messages and the tools name a level.
    static std::string Label(size_t levelNumber) { return "LEVEL " + std::to_string(levelNumber); }
};
