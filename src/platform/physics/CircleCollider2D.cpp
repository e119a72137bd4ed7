/*
 * Sets a circle collider's radius, raising zero and negative values to 0.0001.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    _radius = std::max(radius, 0.0001f);
    GeometryChanged();
}

}  // namespace engine
