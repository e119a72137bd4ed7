/*
 * Decides whether a shot is used up at a touch: first by the count of touches, then by casting its
 * circle along the mirrored course and judging what it would meet next.
 */
#include "bubbles/ShotCourse.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "bubbles/IGetHitByBubbles.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"

bool ShotCourse::LeadsNowhere(const engine::RaycastHit2D& next, float launchHeight, float radius) {
    if (!next) return true;
    if (next.collider->gameObject().GetComponent<IGetHitByBubbles>()) return false;
    // Fired from height 2 with radius 0.5, a next centre at 1.5 still leads somewhere, one at 1.4
    // does not.
    return next.centroid.y < launchHeight - radius;
}

bool ShotCourse::EndsAtTouch(int32_t touches, glm::vec2 at, glm::vec2 away, glm::vec2 incoming, float radius,
                             float launchHeight) {
    if (touches >= TouchesToBurst) return true;
    // The contact's velocity is the one it came in with; mirrored off the surface unless it is
    // already leaving it.
    const glm::vec2 out = incoming - 2.0f * std::min(0.0f, glm::dot(incoming, away)) * away;
    const float speed = glm::length(out);
    // Without speed there is no direction to cast in, and the division below would have no finite
    // result.
    if (speed < 1e-6f) return false;
    const engine::RaycastHit2D next = engine::Physics2D::CircleCast(
        at + ReboundClearance * away, radius, (1.0f / speed) * out, std::numeric_limits<float>::infinity(), Touchable);
    return LeadsNowhere(next, launchHeight, radius);
}
