#include "bubbles/LatticeSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float PI = 3.14159265f;
// Six shots of one radius fit round an anchor of the same radius exactly; rounding must not lose one.
constexpr float FIT_SLACK = 1e-4f;
// A ring never holds more than this (a shot a hundredth of its anchor's size holds about 300).
constexpr float MOST_SLOTS = 360.0f;

}  // namespace

int LatticeSlot::Count(float anchorRadius, float shotRadius) {
    if (shotRadius <= 0.0f) return 0;
    // Neighbouring slots are a shot's diameter apart: seen from the anchor's centre they are
    // 2 asin(r / (R + r)) apart.
    const float half = std::asin(std::min(1.0f, shotRadius / (std::max(anchorRadius, 0.0f) + shotRadius)));
    return std::max(1, static_cast<int>(std::min(MOST_SLOTS, std::floor(PI / half + FIT_SLACK))));
}

glm::vec2 LatticeSlot::Centre(glm::vec2 anchor, const glm::quat& turn, float anchorRadius, float shotRadius,
                              int index) {
    const int count = std::max(1, Count(anchorRadius, shotRadius));
    const float reach = anchorRadius + shotRadius;
    const float theta = (360.0f / static_cast<float>(count)) * static_cast<float>(index) * DEG_TO_RAD;
    const glm::vec3 offset = turn * glm::vec3(std::cos(theta) * reach, std::sin(theta) * reach, 0.0f);
    return anchor + glm::vec2(offset);
}

std::optional<glm::vec2> LatticeSlot::NearestFree(glm::vec2 anchor, const glm::quat& turn, float anchorRadius,
                                                  float shotRadius, glm::vec2 touchedAt,
                                                  const std::function<bool(glm::vec2 slot)>& taken) {
    std::optional<glm::vec2> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    const int count = Count(anchorRadius, shotRadius);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 slot = Centre(anchor, turn, anchorRadius, shotRadius, i);
        const float distance = glm::length(touchedAt - slot);
        if (distance >= bestDistance || taken(slot)) continue;
        bestDistance = distance;
        best = slot;
    }
    return best;
}
