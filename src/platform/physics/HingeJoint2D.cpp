/*
 * Registers the hinge with the physics world on enable and withdraws it on disable if that world
 * exists.
 */
#include "platform/physics/HingeJoint2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void HingeJoint2D::OnEnable() { gameObject().engine().Service<PhysicsWorld>().HingeEnabled(*this); }

void HingeJoint2D::OnDisable() {
    if (auto* world = gameObject().engine().FindService<PhysicsWorld>()) world->HingeDisabled(*this);
}

}  // namespace engine
