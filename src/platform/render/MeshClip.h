#pragma once
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace engine {

/// Cuts meshes by straight lines in their local space (for fill amounts).
class MeshClip {
public:
    /// Appends to `out` the part of `mesh` where dot(normal, p) <= offset, attributes interpolated
    /// along cut edges.
    static void KeepBelow(const MeshData& mesh, glm::vec2 normal, float offset, MeshData& out);
};

}  // namespace engine
