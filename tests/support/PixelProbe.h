#pragma once
#include <cmath>
#include <ostream>

#include "platform/render/Color.h"
#include "platform/render/Graphics.h"

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace testing_support {

/// Channels within `tolerance` of each other (alpha ignored: the frame is opaque).
inline bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 3.0f / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

/// How many pixels of a screen rectangle (bottom-left pixel coordinates, max exclusive) differ
/// from `background`.
inline int CountDiffering(engine::Graphics& graphics, glm::ivec2 min, glm::ivec2 max, const engine::Color& background) {
    int count = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x) count += !Near(graphics.ReadPixel(x, y), background, 6.0f / 255.0f);
    return count;
}

}  // namespace testing_support
