#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Graphics.h"

namespace testing_support {

/// Every pixel of the frame drawn last, row by row from the bottom.
inline std::vector<engine::Color> ReadFrame(engine::Graphics& graphics) {
    const glm::ivec2 size = graphics.screenSize();
    std::vector<engine::Color> pixels;
    pixels.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) pixels.push_back(graphics.ReadPixel(x, y));
    return pixels;
}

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
