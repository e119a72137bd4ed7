#pragma once

namespace engine {

/// Surface response of a collider. Box2D combines two touching colliders' friction as
/// sqrt(f1 * f2) and their bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace engine
