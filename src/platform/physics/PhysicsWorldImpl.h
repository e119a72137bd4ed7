#pragma once
// The physics world's state, shared by the files that keep it (see PhysicsWorld.h). Private to
// src/platform/physics.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsGeometry.h"
#include "platform/physics/PhysicsStepRule.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class HingeJoint2D;
class Rigidbody2D;

namespace physics {

/// The rotation of a transform about z, in radians.
inline float ZAngle(const glm::quat& q) {
    const glm::vec3 r = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(r.y, r.x);
}

inline Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

struct Pose2D {
    b2Vec2 position;
    float angle;
};

/// A transform's pose in the plane, as Box2D takes it.
inline Pose2D PoseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    return {b2Vec2(p.x, p.y), ZAngle(t.rotation())};
}

template <class F>
struct QueryAdapter : b2QueryCallback {
    explicit QueryAdapter(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override {
        fn(fixture);
        return true;
    }
    F fn;
};

/// Calls `fn` on every fixture whose (fattened) broad-phase box meets the box from `lo` to `hi`.
template <class F>
void QueryBox(b2World& world, glm::vec2 lo, glm::vec2 hi, F fn) {
    QueryAdapter<F> adapter(std::move(fn));
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    world.QueryAABB(&adapter, box);
}

}  // namespace physics

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    Impl() : world(b2Vec2(0.0f, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        collides.fill(0xFFFFFFFFu);
        b2BodyDef def;  // static, at the origin
        ground = world.CreateBody(&def);
    }

    b2World world;
    std::array<uint32_t, Layers::Count> collides;  // bit b of row a: layers a and b collide
    std::vector<Collider2D*> colliders;            // in the world, in no particular order
    std::vector<Rigidbody2D*> bodies;
    b2Body* ground = nullptr;  // what hinges pin bodies to
    std::vector<HingeJoint2D*> hinges;
    bool hingesDirty = false;  // a hinge, its body or the body's pose changed since they were settled
    std::vector<Ref<Collider2D>> dirty;
    std::vector<b2Body*> proxiesToRefresh;
    uint64_t syncedChangeCount = ~0ull;
    uint64_t nextSerial = 1;
    uint64_t queryStamp = 0;

    // A contact that began during the current step, recorded inside Box2D's callback.
    struct Began {
        Ref<Collider2D> a, b;
        const b2Fixture* fixtureA;
        const b2Fixture* fixtureB;
        b2Body* bodyA;
        b2Body* bodyB;
        b2Vec2 point;
        b2Vec2 normal;     // from A to B
        float separation;  // between the two surfaces (Box2D's polygon skin excluded); < 0 overlaps
        b2Vec2 velocityA, velocityB;
        b2Transform poseA, poseB;       // where each body stood at first touch
        StepContact Published() const;  // as a step rule and the delivery read it
    };
    std::vector<Began> began;
    std::unique_ptr<PhysicsStepRule> rule;

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const int la = physics::ColliderOf(fa)->gameObject().layer();
        const int lb = physics::ColliderOf(fb)->gameObject().layer();
        return (collides[static_cast<size_t>(la)] >> lb) & 1u;
    }

    // Inside Step, with the world locked: record only (see PhysicsWorldStep.cpp).
    void BeginContact(b2Contact* contact) override;

    static bool Place(Collider2D& c, const b2Transform& bodyPose, glm::vec2& center, glm::vec2& half, float& angle,
                      float& radius);
    void DetachFixture(Collider2D& c);
    void Settle(Collider2D& c);

    bool Accepts(const Collider2D& c, uint32_t mask, bool triggers) const {
        if (c.isTrigger() && !triggers) return false;
        return (mask >> c.gameObject().layer()) & 1u;
    }
};


}  // namespace engine
