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
    std::vector<Level> mainRotation;   // levels N + 1 on, in a cycle; may be empty

    /// "LEVEL " and the number: how the loader's messages and the tools name a level.
    static std::string Label(size_t levelNumber) { return "LEVEL " + std::to_string(levelNumber); }
};
