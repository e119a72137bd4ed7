#pragma once
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

/// Queries and settings of the running engine's 2D physics world. Queries see the current
/// transforms (moved objects are synced first), include colliders whose objects are marked for
/// destruction this frame, and never see disabled colliders or inactive objects. Radii are used
/// as given. Results list colliders in the order they entered the world.
class Physics2D {
public:
    /// Every layer but IgnoreRaycast (2).
    static constexpr uint32_t DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);
    static constexpr uint32_t AllLayers = LayerMask::Everything;

    static std::vector<Collider2D*> OverlapCircleAll(glm::vec2 point, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);
    /// One collider overlapping the circle (the first to have entered the world), or null.
    static Collider2D* OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(glm::vec2 point, uint32_t layerMask = DefaultRaycastLayers);
    static RaycastHit2D CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                                   float distance = std::numeric_limits<float>::infinity(),
                                   uint32_t layerMask = DefaultRaycastLayers);

    static glm::vec2 gravity();
    static void SetGravity(glm::vec2 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Applies transform changes made since the last step now.
    static void SyncTransforms();
};

}  // namespace engine
