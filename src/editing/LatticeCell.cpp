#include "editing/LatticeCell.h"

#include <cmath>

#include "data/FormationGeometry.h"

glm::dvec2 LatticeCell::Position() const { return FormationGeometry::LatticePosition(q, r); }

LatticeCell LatticeCell::Nearest(glm::dvec2 point) {
    // The row (r) and column (q) a point falls in, as fractions; the nearest centre is one of the
    // lattice cells around their rounding, so the best of the rounded cell and its neighbours wins.
    const double r = point.y * 2.0 / std::sqrt(3.0);
    const double q = point.x - r / 2.0;
    const LatticeCell guess{static_cast<int>(std::lround(q)), static_cast<int>(std::lround(r))};
    LatticeCell best = guess;
    auto distance = [&](const LatticeCell& cell) {
        const glm::dvec2 d = cell.Position() - point;
        return d.x * d.x + d.y * d.y;
    };
    double bestDistance = distance(guess);
    for (const LatticeCell& cell : guess.Neighbours()) {
        const double d = distance(cell);
        if (d < bestDistance) {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

std::array<LatticeCell, 6> LatticeCell::Neighbours() const {
    return {{{q + 1, r}, {q, r + 1}, {q - 1, r + 1}, {q - 1, r}, {q, r - 1}, {q + 1, r - 1}}};
}

LatticeCell LatticeCell::Rotated(LatticeCell pivot, int steps) const {
    int dq = q - pivot.q;
    int dr = r - pivot.r;
    // One step counter-clockwise takes the right neighbour (1, 0) to the up-right one (0, 1) and
    // that to the up-left one (-1, 1): (dq, dr) -> (-dr, dq + dr).
    const int turns = ((steps % 6) + 6) % 6;
    for (int i = 0; i < turns; ++i) {
        const int nq = -dr;
        const int nr = dq + dr;
        dq = nq;
        dr = nr;
    }
    return {pivot.q + dq, pivot.r + dr};
}
