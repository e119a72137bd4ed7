/*
 * Sets the size of a box collider, keeping each side at least 0.0001.
 */
#include "platform/physics/BoxCollider2D.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

void BoxCollider2D::SetSize(glm::vec2 size) {
    _size = glm::max(size, glm::vec2(0.0001f));
    GeometryChanged();
}

}  // namespace engine
