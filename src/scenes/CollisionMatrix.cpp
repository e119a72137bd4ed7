/*
 * Switches off 2D collisions among three layers, leaving every other layer pair as it was.
 */
#include "scenes/CollisionMatrix.h"

#include <array>

#include "platform/physics/Layers.h"
#include "platform/physics/Physics2D.h"

namespace scenes {

void ConfigureCollisionMatrix() {
    using engine::Layers::AttachedBubbles, engine::Layers::Sources, engine::Layers::Walls;
    constexpr std::array fixedLayers{AttachedBubbles, Walls, Sources};
    // Includes each layer paired with itself, so attached bubbles also ignore one another.
    for (int a : fixedLayers)
        for (int b : fixedLayers) engine::Physics2D::IgnoreLayerCollision(a, b, true);
}

}  // namespace scenes
