#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

/// A circle. Its radius is used as set: the object's scale does not change it.
class CircleCollider2D : public Behaviour<CircleCollider2D, Collider2D> {
public:
    Shape shape() const override { return Shape::Circle; }
    float radius() const { return _radius; }
    void SetRadius(float radius);

private:
    float _radius = 0.5f;
};

}  // namespace engine
