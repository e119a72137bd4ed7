#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "data/FormationAsset.h"

/// The round parts of a formation at rest and the two rules between them: what touches (the reach
/// the game uses to decide what hangs on a source) and what overlaps.
class FormationGeometry {
public:
    static constexpr float BUBBLE_RADIUS = 0.5f;
    /// From a thing of radius r1 to one of radius r2: touching when the centres are less than
    /// REACH * r1 + r2 apart.
    static constexpr float REACH = 1.15f;
    /// Two things overlap when their centres are closer than the sum of their radii less this.
    static constexpr float OVERLAP_TOLERANCE = 0.001f;

    /// The centre of lattice cell (q, r) in a formation's frame: neighbours 1.0 apart, rows along x
    /// (x = q + r / 2, y = r * sqrt(3) / 2). The loader and the editor both place cells through here.
    static glm::dvec2 LatticePosition(int q, int r);

    struct Circle {
        glm::vec2 centre{0.0f, 0.0f};
        float radius = BUBBLE_RADIUS;
    };

    static bool Touches(const Circle& from, const Circle& to);
    static bool Overlap(const Circle& a, const Circle& b);

    /// The formation's bubbles (in order), then its source bubbles (in order), with the formation's
    /// origin at `origin`.
    static std::vector<Circle> Circles(const FormationAsset& formation, glm::vec2 origin = {0.0f, 0.0f});

    /// For each bubble of the formation, whether a chain of touching steps leads from it to a source
    /// bubble. One search outward from the source bubbles: O(n^2) steps for n bubbles.
    static std::vector<bool> Connected(const FormationAsset& formation);
};
