#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

/// One contact that began in a physics step, as one side of it sees it. Delivered after the step;
/// the pointers are valid for the duration of the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;       ///< the other collider
    Collider2D* otherCollider = nullptr;  ///< this side's own collider
    Rigidbody2D* rigidbody = nullptr;     ///< the other collider's body, null for the static world
    Rigidbody2D* otherRigidbody = nullptr;
    SceneObject* gameObject = nullptr;  ///< the other collider's object
    glm::vec2 point{0.0f};              ///< where the two first touched, in world space
    glm::vec2 normal{0.0f};             ///< unit normal pointing from the other collider towards this side
    glm::vec2 relativeVelocity{0.0f};   ///< this side's velocity minus the other's, at first touch
};

}  // namespace engine
