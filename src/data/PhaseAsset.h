#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "data/FormationAsset.h"

/// One phase as phases/<name>.json gives it: the formations it places, each a copy of its file's
/// (or the inline) formation with its origin at `position` in the phase's frame.
struct PhaseAsset {
    /// Where a phase's bubbles, source bubbles and stars may stand, in the phase's frame: 11.9 units
    /// wide (eleven bubbles across, with room for a row's half step) and 14.7 high around (0, 0.525),
    /// inside the walls and under the ceiling on every screen shape.
    static constexpr float AREA_LEFT = -5.95f;
    static constexpr float AREA_RIGHT = 5.95f;
    static constexpr float AREA_BOTTOM = -6.825f;
    static constexpr float AREA_TOP = 7.875f;

    std::string name;  // relative to phases/, without ".json"
    struct Placement {
        FormationAsset formation;
        glm::vec2 position{0.0f, 0.0f};
    };
    std::vector<Placement> formations;  // at least one, in file order
};
