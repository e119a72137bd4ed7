/*
 * Lays a formation's bubbles and source bubbles out as circles and works out which bubbles hang on
 * the source. Circles fixes the index order that Connected relies on: bubbles first, source
 * bubbles after them. The two pair tests compare squared distances, so neither needs a square
 * root.
 */
#include "data/FormationGeometry.h"

#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>

glm::dvec2 FormationGeometry::LatticePosition(int q, int r) { return {q + r / 2.0, r * std::sqrt(3.0) / 2.0}; }

// The reach stretches only the radius of `from`, so the order of arguments matters when radii
// differ: from a bubble (0.5) to a source bubble of radius 1 it is 1.575, the other way round
// 1.65.
bool FormationGeometry::Touches(const Circle& from, const Circle& to) {
    const float reach = REACH * from.radius + to.radius;
    const glm::vec2 d = to.centre - from.centre;
    return glm::dot(d, d) < reach * reach;
}

bool FormationGeometry::Overlap(const Circle& a, const Circle& b) {
    const float apart = a.radius + b.radius - OVERLAP_TOLERANCE;
    const glm::vec2 d = b.centre - a.centre;
    // The sign is checked first because squaring a negative distance would make it look like a
    // real one.
    return apart > 0.0f && glm::dot(d, d) < apart * apart;
}

std::vector<FormationGeometry::Circle> FormationGeometry::Circles(const FormationAsset& formation, glm::vec2 origin) {
    std::vector<Circle> circles;
    circles.reserve(formation.bubbles.size() + formation.source.bubbles.size());
    for (const FormationAsset::Bubble& bubble : formation.bubbles) {
        circles.push_back({origin + bubble.position, BUBBLE_RADIUS});
    }
    const glm::vec2 source = origin + formation.source.position;
    for (const FormationAsset::SourceBubble& bubble : formation.source.bubbles) {
        circles.push_back({source + bubble.offset, bubble.radius});
    }
    return circles;
}

std::vector<bool> FormationGeometry::Connected(const FormationAsset& formation) {
    const std::vector<Circle> circles = Circles(formation);
    const size_t bubbleCount = formation.bubbles.size();
    std::vector<bool> reached(circles.size(), false);
    std::vector<size_t> frontier;
    for (size_t i = bubbleCount; i < circles.size(); ++i) {
        reached[i] = true;
        frontier.push_back(i);
    }
    // Backwards along the steps: from each thing reached, find the bubbles that step onto it.
    while (!frontier.empty()) {
        const size_t to = frontier.back();
        frontier.pop_back();
        for (size_t from = 0; from < bubbleCount; ++from) {
            if (reached[from] || !Touches(circles[from], circles[to])) continue;
            // Marked when queued, not when taken out, so a bubble enters the frontier at most once
            // and the search ends.
            reached[from] = true;
            frontier.push_back(from);
        }
    }
    // Drops the source bubbles' entries at the end, which leaves one flag per bubble.
    reached.resize(bubbleCount);
    return reached;
}
