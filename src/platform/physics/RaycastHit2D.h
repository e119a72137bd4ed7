#pragma once
#include <glm/vec2.hpp>

namespace engine {

class Collider2D;

/// The first collider a cast touched; false when it touched nothing.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 centroid{0.0f};  ///< centre of the cast circle at the moment of contact
    glm::vec2 point{0.0f};     ///< the contact point on the collider's surface
    glm::vec2 normal{0.0f};    ///< unit surface normal at the contact, pointing towards the cast circle
    float distance = 0.0f;     ///< how far the circle travelled before touching
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
