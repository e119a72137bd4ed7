#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace engine {

/// One vertex of a procedural shape in its local space. The drawn colour is
/// lerp(color.rgb * tint.rgb, white, white) with alpha color.a * tint.a, so a cached white-based
/// shape takes any renderer's colour. A non-zero `feather` marks an anti-aliasing vertex: it is
/// pushed about a pixel and a half outward along that local direction at draw time (its alpha is normally 0).
struct MeshVertex {
    glm::vec2 position{0.0f};
    glm::vec2 feather{0.0f};
    Color color;
    float white = 0.0f;
    glm::vec2 uv{0.0f};
};

/// Triangles of a shape in local space; indices into `vertices`, three per triangle.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    bool empty() const { return indices.empty(); }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace engine
