/*
 * Holds the world's settings and the calls that let a step rule place bodies. Construction hooks
 * the fixed-step loop into the engine's physics stage. Gravity goes straight to Box2D, while the
 * collision matrix is kept here as one row of bits per layer. Of the two pose calls, one touches
 * only the Box2D body; the other writes the transform too and records its version.
 */
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

using physics::ToB2;
using physics::ToGlm;

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>()), _engine(engine) {
    _hook = engine.AddHook(FrameStage::Physics, [this] { FrameStep(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures `this`, so it must not outlive the world.
    _engine.RemoveHook(_hook);
    // The joints go with the Box2D world.
    for (HingeJoint2D* h : _impl->hinges) {
        h->_link.joint = nullptr;
        h->_link.body = nullptr;
        // With this cleared, a later HingeDisabled returns at once instead of reaching for a
        // destroyed joint.
        h->_link.inWorld = false;
    }
}

glm::vec2 PhysicsWorld::gravity() const { return ToGlm(_impl->world.GetGravity()); }
void PhysicsWorld::SetGravity(glm::vec2 gravity) { _impl->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return;
    // The matrix stays symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row
    // 5.
    auto set = [&](int row, int column) {
        uint32_t& bits = _impl->collides[static_cast<size_t>(row)];
        bits = ignore ? bits & ~LayerMask::Of(column) : bits | LayerMask::Of(column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Box2D asks the filter only when a pair first appears.
    for (Collider2D* c : _impl->colliders)
        if (c->_link.fixture) c->_link.fixture->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return false;
    return !((_impl->collides[static_cast<size_t>(layerA)] >> layerB) & 1u);
}

void PhysicsWorld::SetStepRule(std::unique_ptr<PhysicsStepRule> rule) { _impl->rule = std::move(rule); }

PhysicsStepRule* PhysicsWorld::stepRule() const { return _impl->rule.get(); }

void PhysicsWorld::SetSimulatedPose(Rigidbody2D& rb, glm::vec2 position, float radians) {
    if (rb._link.body) rb._link.body->SetTransform(ToB2(position), radians);
}

bool PhysicsWorld::PlaceAsStepped(Rigidbody2D& rb, glm::vec2 position, float radians) {
    // A version other than the recorded one means the transform changed since, and that change
    // wins.
    if (!rb._link.body || rb.transform().worldVersion() != rb._link.syncedVersion) return false;
    rb._link.body->SetTransform(ToB2(position), radians);
    Transform& t = rb.transform();
    t.SetPosition(glm::vec3(position.x, position.y, t.position().z));
    // SetPosition changes the transform, so its new version is recorded; otherwise a second call
    // would take this move for someone else's and refuse.
    rb._link.syncedVersion = t.worldVersion();
    return true;
}

}  // namespace engine
