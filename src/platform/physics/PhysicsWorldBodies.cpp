#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

// Bodies made, changed and removed with their Rigidbody2D, their mass, and the hinges that pin them.

namespace engine {

using physics::Pose2D;
using physics::PoseOf;
using physics::ToB2;
using physics::ToGlm;

void PhysicsWorld::BodyEnabled(Rigidbody2D& rb) {
    Rigidbody2D::Link& l = rb._link;
    if (l.body) return;
    const Pose2D pose = PoseOf(rb.transform());
    b2BodyDef def;
    switch (rb.bodyType()) {
        case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = ToB2(l.pendingVelocity);
    def.angularVelocity = glm::radians(l.pendingAngularVelocity);
    def.gravityScale = rb.gravityScale();
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    def.linearDamping = rb.drag();
    def.angularDamping = rb.angularDrag();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    l.body = _impl->world.CreateBody(&def);
    l.syncedVersion = rb.transform().worldVersion();
    l.previousPosition = ToGlm(pose.position);
    l.previousAngle = pose.angle;
    _impl->bodies.push_back(&rb);
    _impl->hingesDirty = true;
    UpdateMass(rb);
    // Colliders at and below it that belonged to a body further up (or to the static world) move
    // over at the next sync.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) ColliderChanged(*c);
}

void PhysicsWorld::BodyDisabled(Rigidbody2D& rb) {
    Rigidbody2D::Link& l = rb._link;
    if (!l.body) return;
    // Box2D would destroy the body's joints with it: let go of them first. A hinge left without
    // its body pins the next one it finds.
    for (HingeJoint2D* h : _impl->hinges)
        if (h->_link.body == &rb) {
            _impl->world.DestroyJoint(h->_link.joint);
            h->_link.joint = nullptr;
            h->_link.body = nullptr;
        }
    _impl->hingesDirty = true;
    // The body takes its fixtures with it; its colliders find their next owner at the next sync.
    for (Collider2D* c : l.colliders) {
        c->_link.fixture = nullptr;
        c->_link.owner = nullptr;
        ColliderChanged(*c);
    }
    l.colliders.clear();
    l.pendingVelocity = ToGlm(l.body->GetLinearVelocity());
    l.pendingAngularVelocity = glm::degrees(l.body->GetAngularVelocity());
    _impl->world.DestroyBody(l.body);
    l.body = nullptr;
    std::erase(_impl->bodies, &rb);
    rb.transform().ClearRenderPose();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody2D& rb) {
    b2Body* body = rb._link.body;
    if (!body) return;
    const b2BodyType type = rb.bodyType() == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb.bodyType() == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                          : b2_staticBody;
    if (body->GetType() != type) body->SetType(type);
    body->SetGravityScale(rb.gravityScale());
    body->SetFixedRotation(rb.freezeRotation());
    const bool bullet = rb.collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    if (body->IsBullet() != bullet) {
        body->SetBullet(bullet);
        for (Collider2D* c : rb._link.colliders) ColliderChanged(*c);  // restitution threshold
    }
    body->SetLinearDamping(rb.drag());
    body->SetAngularDamping(rb.angularDrag());
    UpdateMass(rb);
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = rb._link.body;
    rb._link.massDirty = false;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // The shapes' area gives the centroid and the shape of the inertia; the body's own mass
    // scales it.
    float area = 0.0f, inertia = 0.0f;
    b2Vec2 centroid(0.0f, 0.0f);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        centroid += md.mass * md.center;
        inertia += md.I;
    }
    const float mass = rb.mass();
    float inertiaAtCentroid = 0.0f;
    if (area > 0.0f) {
        centroid *= 1.0f / area;
        inertiaAtCentroid = (inertia - area * b2Dot(centroid, centroid)) * (mass / area);
    } else {
        inertiaAtCentroid = mass * 0.5f * 0.25f;  // a body without colliders turns like a disc of radius 0.5
    }
    b2MassData data;
    data.mass = mass;
    data.center = rb._centerOfMass ? ToB2(*rb._centerOfMass) : centroid;
    // Box2D wants the inertia about the body origin, and aborts unless it exceeds m * |c|^2.
    data.I = inertiaAtCentroid > 1e-9f ? inertiaAtCentroid + mass * b2Dot(data.center, data.center) : 0.0f;
    body->SetMassData(&data);
}

void PhysicsWorld::HingeEnabled(HingeJoint2D& hinge) {
    if (hinge._link.inWorld) return;
    hinge._link.inWorld = true;
    _impl->hinges.push_back(&hinge);
    _impl->hingesDirty = true;
}

void PhysicsWorld::HingeDisabled(HingeJoint2D& hinge) {
    HingeJoint2D::Link& l = hinge._link;
    if (!l.inWorld) return;
    if (l.joint) _impl->world.DestroyJoint(l.joint);
    l.joint = nullptr;
    l.body = nullptr;
    l.inWorld = false;
    std::erase(_impl->hinges, &hinge);
}

// Pins each hinge's body where it stands now: a body pinned before it was last moved by code is
// pinned again at its new place (a joint has no anchor to move, so it is made anew there).
void PhysicsWorld::SettleHinges() {
    Impl& w = *_impl;
    w.hingesDirty = false;
    for (HingeJoint2D* h : w.hinges) {
        HingeJoint2D::Link& l = h->_link;
        Rigidbody2D* rb = h->gameObject().GetComponent<Rigidbody2D>();
        if (rb && !rb->_link.body) rb = nullptr;  // not in the world (disabled, inactive): nothing to pin
        if (l.joint && rb && l.body == rb && l.teleports == rb->_link.teleports) continue;
        if (l.joint) w.world.DestroyJoint(l.joint);
        l.joint = nullptr;
        l.body = nullptr;
        if (!rb) continue;
        b2Body* body = rb->_link.body;
        b2RevoluteJointDef def;
        def.bodyA = w.ground;
        def.bodyB = body;
        def.localAnchorA = body->GetPosition();  // the ground stands at the origin, unturned
        def.localAnchorB.SetZero();
        def.referenceAngle = body->GetAngle();
        l.joint = w.world.CreateJoint(&def);
        l.body = rb;
        l.teleports = rb->_link.teleports;
    }
}

}  // namespace engine
