#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "playtest/LevelFigures.h"
#include "playtest/Strategy.h"

namespace playtest {

/// The difficulty curve as a picture, drawn by the game's own renderer offscreen: per level, the
/// level's shots over the strong bot's median shots (the left scale) and each strategy's win rate
/// (the right scale, 0 to 100 %).
class CurvePlot {
public:
    static constexpr glm::ivec2 Size{1400, 800};

    /// Draws the figures of `strategies` (in that order) and writes the picture to `path` as a PNG.
    /// Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const std::vector<LevelFigures>& figures, const std::vector<Strategy>& strategies,
                      const std::string& path);
};

}  // namespace playtest
