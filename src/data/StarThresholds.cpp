/*
 * Derives a level's star limits from its shots and rates a win by the shots left.
 */
#include "data/StarThresholds.h"

#include <algorithm>

StarThresholds StarThresholds::ForShots(uint32_t shots) {
    // In 64 bits: the files accept any unsigned count of shots.
    const auto upDiv = [shots](uint64_t by) { return static_cast<uint32_t>((uint64_t{shots} + by - 1) / by); };
    StarThresholds rule;
    rule.twoStars = std::max(1u, upDiv(6));
    // 10 shots give limits 2 and 4; 1 shot gives 1 and 2.
    rule.threeStars = std::max(rule.twoStars + 1, upDiv(3));
    return rule;
}

uint32_t StarThresholds::StarsFor(uint32_t shotsLeft) const {
    if (shotsLeft >= threeStars) return 3;
    return shotsLeft >= twoStars ? 2 : 1;
}
