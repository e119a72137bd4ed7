/*
 * Tells the physics world when a collider is enabled, disabled or changed. The setters and a
 * change of parent go through GeometryChanged, while enabling, disabling and layer changes go to
 * the world directly.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

void Collider2D::SetOffset(glm::vec2 offset) {
    _offset = offset;
    GeometryChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    _isTrigger = trigger;
    GeometryChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    _material = material;
    GeometryChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (!_link.inWorld) return nullptr;
    // Starts at the collider's own object and walks up, so the nearest active and enabled body
    // wins and a disabled one is passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

bool Collider2D::isInWorld() const { return _link.inWorld; }

void Collider2D::OnEnable() { gameObject().engine().Service<PhysicsWorld>().ColliderEnabled(*this); }

void Collider2D::OnDisable() {
    if (auto* world = gameObject().engine().FindService<PhysicsWorld>()) world->ColliderDisabled(*this);
}

void Collider2D::OnTransformParentChanged() { GeometryChanged(); }

void Collider2D::OnLayerChanged() {
    if (auto* world = gameObject().engine().FindService<PhysicsWorld>()) world->LayerChanged(*this);
}

void Collider2D::GeometryChanged() {
    // Outside the world a change is only stored in the fields.
    if (!_link.inWorld) return;
    if (auto* world = gameObject().engine().FindService<PhysicsWorld>()) world->ColliderChanged(*this);
}

}  // namespace engine
