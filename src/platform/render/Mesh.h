#pragma once
#include <glm/glm.hpp>

namespace engine {

enum class MeshKind {
    Circle,       ///< a plain disc
    Bubble,       ///< the glass of a bubble: translucent tinted body, rim light, specular highlights
    Liquid,       ///< liquid inside a circle, following "_FillAmount", "_WobbleX" and "_WobbleZ"
    Star,         ///< a faceted star
    RoundedRect,  ///< a flat rectangle with rounded corners
};

/// Axis-aligned box in local space.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

/// A procedural mesh: what to draw, in local units. Circles, bubbles, liquids and stars fill a
/// `size` box centred on the origin (diameter 1 at the default size).
struct Mesh {
    MeshKind kind = MeshKind::Circle;
    glm::vec2 size{1.0f, 1.0f};
    float cornerRadius = 0.15f;  ///< RoundedRect only, local units
    int points = 5;              ///< Star only
    float innerRatio = 0.5f;     ///< Star only: inner radius / outer radius

    Bounds bounds() const { return {glm::vec3(0.0f), glm::vec3(size, 0.0f)}; }
};

}  // namespace engine
