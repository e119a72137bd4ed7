#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/physics/Layers.h"

namespace engine {
struct RaycastHit2D;
}

/// When a flying shot is used up without sticking, decided alike by the projectiles (which burst
/// by it) and by the aim line (which marks where they will). A shot is used up
/// - on its fifth touch of things it cannot stick to (the walls), or
/// - at a rebound that sends it where nothing waits for it: its next touch would be nothing it can
///   stick to, lower than it was fired from (the floor, behind the shooter), or nothing at all.
///   A shot fired into open space thus bursts at the ceiling instead of bouncing through the
///   shooter for seconds while the player waits.
class ShotCourse {
public:
    /// Touches of things a shot cannot stick to that use it up.
    static constexpr int32_t TouchesToBurst = 5;
    /// How far off a surface a rebounding shot is put, and where the casts after a rebound start
    /// from: one distance, so a shot follows the line drawn.
    static constexpr float ReboundClearance = 0.05f;
    /// What a flying shot touches: the walls, attached bubbles and sources.
    static constexpr uint32_t Touchable =
        engine::LayerMask::Of(engine::Layers::Walls, engine::Layers::AttachedBubbles, engine::Layers::Sources);

    /// Whether `next`, the first thing a shot's circle meets after a rebound, leads nowhere: it met
    /// nothing, or something it cannot stick to with its centre more than a radius lower than
    /// `launchHeight` (the height it was fired from, world y).
    static bool LeadsNowhere(const engine::RaycastHit2D& next, float launchHeight, float radius);

    /// Whether a shot of `radius` fired from `launchHeight`, touching something it cannot stick to
    /// for the `touches`-th time with its centre at `at`, coming in with `incoming` off a surface
    /// whose normal `away` points back towards it, is used up there. Casts against `Touchable`
    /// from the rebound clearance off the surface along the mirrored course.
    static bool EndsAtTouch(int32_t touches, glm::vec2 at, glm::vec2 away, glm::vec2 incoming, float radius,
                            float launchHeight);
};
