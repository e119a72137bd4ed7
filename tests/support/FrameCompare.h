#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Graphics.h"

namespace testing_support {

/// How two frames of one size differ: the pixels off by more than `tolerance` in a channel, and
/// the largest difference in any channel of any pixel.
struct FrameDifference {
    size_t differing = 0;
    float largest = 0.0f;
};
inline FrameDifference CompareFrames(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b,
                                     float tolerance) {
    FrameDifference d;
    if (a.size() != b.size()) return {std::max(a.size(), b.size()), 1.0f};
    for (size_t i = 0; i < a.size(); ++i) {
        const float off = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                    std::abs(a[i].a - b[i].a)});
        d.largest = std::max(d.largest, off);
        d.differing += off > tolerance;
    }
    return d;
}

}  // namespace testing_support
