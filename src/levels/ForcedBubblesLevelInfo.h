#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Color.h"

/// A fixed order of the shooter's first colours for one level number.
class ForcedBubblesLevelInfo {
public:
    ForcedBubblesLevelInfo();
    ForcedBubblesLevelInfo(uint32_t levelToForce, std::vector<engine::Color> bubblesOrder);

    uint32_t LevelToForce() const { return levelToForce; }

    /// Colour identifiers, in the order the shooter hands out its first bubbles.
    std::vector<engine::Color> bubblesOrder;
    /// The identifiers a designer picks from (the bubble colour palette).
    std::vector<std::pair<std::string_view, engine::Color>> Colors;

private:
    uint32_t levelToForce = 0;
};
