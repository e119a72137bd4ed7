#pragma once
#include <array>
#include <compare>
#include <glm/vec2.hpp>

/// A cell of a formation's hexagonal lattice, in the formation files' axial coordinates: (q+1, r) is
/// 1.0 to the right, (q, r+1) up-right, (q-1, r+1) up-left. Where a cell stands is
/// FormationGeometry::LatticePosition's answer, the one the loader uses.
struct LatticeCell {
    int q = 0;
    int r = 0;

    friend bool operator==(const LatticeCell&, const LatticeCell&) = default;
    /// Rows first (r), then q: an order for sets and maps, not the files' order.
    friend std::strong_ordering operator<=>(const LatticeCell& a, const LatticeCell& b) {
        if (a.r != b.r) return a.r <=> b.r;
        return a.q <=> b.q;
    }

    /// The cell's centre in the formation's frame.
    glm::dvec2 Position() const;

    /// The cell whose centre is nearest `point` (a point halfway between two goes to either): the
    /// slot a shot touching the neighbouring bubbles would snap into, as bubbles/LatticeSlot rings
    /// them (six slots 1.0 out at 60-degree steps from the x axis).
    static LatticeCell Nearest(glm::dvec2 point);

    /// The six cells touching this one, counter-clockwise from the right.
    std::array<LatticeCell, 6> Neighbours() const;

    /// This cell turned about `pivot` by `steps` of 60 degrees counter-clockwise (negative: clockwise).
    LatticeCell Rotated(LatticeCell pivot, int steps) const;
};
