/*
 * Fronts a Box2D body for game code: while the body exists, reads and writes of motion go straight
 * to it, and otherwise they fall back on stored values or the transform. Settings and mass are
 * stored here first, then PhysicsWorld is told to apply them. Moves are only noted, for the next
 * step to carry out. Angles are degrees for callers and radians in Box2D.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* WorldOf(const Rigidbody2D& rb) { return rb.gameObject().engine().FindService<PhysicsWorld>(); }
}  // namespace

void Rigidbody2D::OnEnable() { gameObject().engine().Service<PhysicsWorld>().BodyEnabled(*this); }

void Rigidbody2D::OnDisable() {
    if (auto* world = WorldOf(*this)) world->BodyDisabled(*this);
}

// The field is set before the world is told, because BodySettingsChanged gets only the component
// and no new value. Without a body the value is just stored.
#define BODY_SETTING(Setter, Type, field)                           \
    void Rigidbody2D::Setter(Type value) {                          \
        (field) = value;                                            \
        if (_link.body) WorldOf(*this)->BodySettingsChanged(*this); \
    }
BODY_SETTING(SetBodyType, RigidbodyType2D, _type)
BODY_SETTING(SetGravityScale, float, _gravityScale)
BODY_SETTING(SetFreezeRotation, bool, _freezeRotation)
BODY_SETTING(SetCollisionDetectionMode, CollisionDetectionMode2D, _collisionDetection)
BODY_SETTING(SetDrag, float, _drag)
BODY_SETTING(SetAngularDrag, float, _angularDrag)
#undef BODY_SETTING

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D interpolation) {
    _interpolation = interpolation;
    // FrameStep sets render poses only for interpolated bodies, so the last one would otherwise
    // stay on the transform.
    if (interpolation == RigidbodyInterpolation2D::None) transform().ClearRenderPose();
}

void Rigidbody2D::SetMass(float mass) {
    // Zero and negative masses are raised to a small positive one, so dividing by the mass stays
    // finite.
    _mass = std::max(mass, 0.0001f);
    if (_link.body) WorldOf(*this)->UpdateMass(*this);
}

glm::vec2 Rigidbody2D::centerOfMass() const {
    if (_link.body) {
        const b2Vec2 c = _link.body->GetLocalCenter();
        return {c.x, c.y};
    }
    return _centerOfMass.value_or(glm::vec2(0.0f));
}

void Rigidbody2D::SetCenterOfMass(glm::vec2 local) {
    // An empty optional equals no value, so a first call with (0, 0) still counts as a change.
    if (_centerOfMass == local) return;
    _centerOfMass = local;
    if (_link.body) WorldOf(*this)->UpdateMass(*this);
}

void Rigidbody2D::ResetCenterOfMass() {
    _centerOfMass.reset();
    if (_link.body) WorldOf(*this)->UpdateMass(*this);
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
    if (!_link.body) return glm::vec2(transform().TransformPoint(glm::vec3(centerOfMass(), 0.0f)));
    const b2Vec2 c = _link.body->GetWorldCenter();
    return {c.x, c.y};
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!_link.body) return _link.pendingVelocity;
    const b2Vec2 v = _link.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    if (_link.body)
        _link.body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    else
        _link.pendingVelocity = velocity;
}

// The pending value is already in degrees; only the body's needs converting.
float Rigidbody2D::angularVelocity() const {
    return _link.body ? glm::degrees(_link.body->GetAngularVelocity()) : _link.pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_link.body)
        _link.body->SetAngularVelocity(glm::radians(degreesPerSecond));
    else
        _link.pendingAngularVelocity = degreesPerSecond;
}

// Without a body the push is dropped, not kept as a velocity would be. On a dynamic body of mass
// 2, an impulse of 6 adds 3 to the velocity at once, while a force of 6 acts over the next step.
void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!_link.body) return;
    // The body may still be settling its fixtures: bring its mass up to date first, so an impulse
    // right after the body was added gives velocity = impulse / mass.
    WorldOf(*this)->Sync();
    const b2Vec2 f(force.x, force.y);
    if (mode == ForceMode2D::Impulse)
        _link.body->ApplyLinearImpulseToCenter(f, true);
    else
        _link.body->ApplyForceToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!_link.body) return;
    WorldOf(*this)->Sync();
    if (mode == ForceMode2D::Impulse)
        _link.body->ApplyAngularImpulse(torque, true);
    else
        _link.body->ApplyTorque(torque, true);
}

// Step turns the target into a velocity: from x = 1 to 1.5 with a step of 0.02 it is 25 for that
// step, after which the old velocity returns. A later call before the step replaces the target.
void Rigidbody2D::MovePosition(glm::vec2 position) { _link.moveTo = position; }

// The step takes the shorter way round, so 350 to 10 degrees turns by 20, not back by 340.
void Rigidbody2D::MoveRotation(float degrees) { _link.turnTo = glm::radians(degrees); }

// Gives the simulated position, which a transform moved by code reaches only at the next Sync.
glm::vec2 Rigidbody2D::position() const {
    if (!_link.body) return glm::vec2(transform().position());
    const b2Vec2 p = _link.body->GetPosition();
    return {p.x, p.y};
}

// Box2D doesn't wrap its angle, so a body that keeps spinning can read beyond 360.
float Rigidbody2D::rotation() const {
    if (!_link.body) return transform().eulerAngles().z;
    return glm::degrees(_link.body->GetAngle());
}

bool Rigidbody2D::isAwake() const { return _link.body && _link.body->IsAwake(); }

}  // namespace engine
