#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "bubbles/LatticeSlot.h"
#include "editing/LatticeCell.h"

namespace {

// The editor's lattice is the one a shot snaps onto: the six slots the game rings around a
// standard bubble are the cell's neighbours, in the same order.
TEST(LatticeCell, NeighboursAreTheSlotsAShotSnapsInto) {
    for (const LatticeCell cell : {LatticeCell{0, 0}, LatticeCell{3, -2}, LatticeCell{-4, 5}}) {
        const glm::vec2 anchor(cell.Position());
        ASSERT_EQ(LatticeSlot::Count(0.5f, 0.5f), 6);
        for (int i = 0; i < 6; ++i) {
            const glm::vec2 slot = LatticeSlot::Centre(anchor, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0.5f, 0.5f, i);
            const glm::dvec2 neighbour = cell.Neighbours()[static_cast<size_t>(i)].Position();
            EXPECT_NEAR(slot.x, neighbour.x, 1e-5) << i;
            EXPECT_NEAR(slot.y, neighbour.y, 1e-5) << i;
            EXPECT_EQ(LatticeCell::Nearest(glm::dvec2(slot)), cell.Neighbours()[static_cast<size_t>(i)]);
        }
    }
}

// A point goes to the cell whose centre is nearest, also near the corners where three cells meet.
TEST(LatticeCell, NearestIsTheClosestCentre) {
    for (double x = -3.0; x <= 3.0; x += 0.37) {
        for (double y = -3.0; y <= 3.0; y += 0.29) {
            const LatticeCell found = LatticeCell::Nearest({x, y});
            const glm::dvec2 d = found.Position() - glm::dvec2(x, y);
            for (const LatticeCell other : found.Neighbours()) {
                const glm::dvec2 e = other.Position() - glm::dvec2(x, y);
                EXPECT_LE(d.x * d.x + d.y * d.y, e.x * e.x + e.y * e.y + 1e-12) << x << ", " << y;
            }
        }
    }
}

// Six turns of 60 degrees are a full turn; one turn keeps the distance to the pivot and turns the
// direction by 60 degrees.
TEST(LatticeCell, RotationTurnsAboutThePivot) {
    const LatticeCell pivot{1, -1};
    const LatticeCell cell{4, 1};
    EXPECT_EQ(cell.Rotated(pivot, 6), cell);
    EXPECT_EQ(cell.Rotated(pivot, 1).Rotated(pivot, -1), cell);
    const glm::dvec2 a = cell.Position() - pivot.Position();
    const glm::dvec2 b = cell.Rotated(pivot, 1).Position() - pivot.Position();
    EXPECT_NEAR(glm::length(a), glm::length(b), 1e-9);
    EXPECT_NEAR(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), glm::radians(60.0), 1e-9);
}

}  // namespace
