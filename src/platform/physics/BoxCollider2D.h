#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

/// A box of `size` (1 x 1 by default) scaled by the object's scale, so a wall scaled to
/// (0.5, 20, 1) is 0.5 wide and 20 high.
class BoxCollider2D : public Behaviour<BoxCollider2D, Collider2D> {
public:
    Shape shape() const override { return Shape::Box; }
    glm::vec2 size() const { return _size; }
    void SetSize(glm::vec2 size);

private:
    glm::vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
