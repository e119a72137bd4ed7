/*
 * Pins the star rule at its edges, first the thresholds derived from a level's shots, then the
 * stars awarded for shots left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/StarThresholds.h"

namespace {

TEST(StarThresholdsTest, TheRuleForALevelWithoutThemFollowsItsShots) {
    // 13 shots give 13/6 and 13/3, rounded up to 3 and 5. At the largest count, adding before
    // dividing would wrap in 32 bits.
    const struct {
        uint32_t shots, two, three;
    } cases[] = {
        {1, 1, 2},               // nothing can be left: one star
        {2, 1, 2},               // two stars at best
        {6, 1, 2},  {10, 2, 4},  // a sixth and a third, rounded up
        {12, 2, 4}, {13, 3, 5}, {20, 4, 7}, {50, 9, 17}, {std::numeric_limits<uint32_t>::max(), 715827883, 1431655765},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shots);
        const StarThresholds rule = StarThresholds::ForShots(c.shots);
        EXPECT_EQ(rule.twoStars, c.two);
        EXPECT_EQ(rule.threeStars, c.three);
    }
}

TEST(StarThresholdsTest, StarsByShotsLeftAtTheEdges) {
    // Reaching a threshold is enough: 3 left earns two stars.
    const StarThresholds thresholds{3, 6};
    const struct { uint32_t left, stars; } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& c : cases) EXPECT_EQ(thresholds.StarsFor(c.left), c.stars) << c.left << " left";
}

}  // namespace
