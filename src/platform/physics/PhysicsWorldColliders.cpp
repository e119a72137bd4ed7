#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

// Colliders kept in step with the scene: each fixture on the body it belongs to (or its own static
// body), with the shape and material the collider has now.

namespace engine {

using physics::Pose2D;
using physics::PoseOf;
using physics::ToB2;
using physics::ToGlm;

namespace {

// How far a collider's placement may differ from its fixture's before the fixture is reshaped.
constexpr float PLACEMENT_EPSILON = 1e-6f;

Rigidbody2D* FindOwner(Collider2D& collider) {
    for (Transform* t = &collider.transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

}  // namespace

// Works out where the collider's shape lies in its body's frame and stores it in the link.
// Returns true when it differs from what the fixture holds now.
bool PhysicsWorld::Impl::Place(Collider2D& c, const b2Transform& bodyPose, glm::vec2& center, glm::vec2& half,
                               float& angle, float& radius) {
    const Transform& t = c.transform();
    const glm::vec3 scale = t.lossyScale();
    const Pose2D pose = PoseOf(t);
    const b2Rot rot(pose.angle);
    const glm::vec2 scaledOffset = c.offset() * glm::vec2(scale);
    const b2Vec2 worldCenter = pose.position + b2Mul(rot, ToB2(scaledOffset));
    center = ToGlm(b2MulT(bodyPose, worldCenter));
    angle = pose.angle - bodyPose.q.GetAngle();
    half = glm::vec2(0.0f);
    radius = 0.0f;
    if (c.shape() == Collider2D::Shape::Circle)
        radius = static_cast<const CircleCollider2D&>(c).radius();
    else
        half = 0.5f * static_cast<const BoxCollider2D&>(c).size() * glm::abs(glm::vec2(scale));
    const Collider2D::Link& l = c._link;
    auto differs = [](float a, float b) { return std::abs(a - b) > PLACEMENT_EPSILON; };
    return differs(center.x, l.placedCenter.x) || differs(center.y, l.placedCenter.y) ||
           differs(half.x, l.placedHalfExtents.x) || differs(half.y, l.placedHalfExtents.y) ||
           differs(angle, l.placedAngle) || differs(radius, l.placedRadius);
}

void PhysicsWorld::ColliderEnabled(Collider2D& collider) {
    Collider2D::Link& l = collider._link;
    if (l.inWorld) return;
    l.inWorld = true;
    l.serial = _impl->nextSerial++;
    l.index = _impl->colliders.size();
    _impl->colliders.push_back(&collider);
    ColliderChanged(collider);
}

void PhysicsWorld::ColliderChanged(Collider2D& collider) {
    Collider2D::Link& l = collider._link;
    if (!l.inWorld || l.dirty) return;
    l.dirty = true;
    _impl->dirty.emplace_back(collider);
}

void PhysicsWorld::Impl::DetachFixture(Collider2D& c) {
    Collider2D::Link& l = c._link;
    if (l.owner) {
        auto& list = l.owner->_link.colliders;
        list[l.bodyIndex] = list.back();
        list[l.bodyIndex]->_link.bodyIndex = l.bodyIndex;
        list.pop_back();
        l.owner->_link.massDirty = true;
        if (l.fixture) l.fixture->GetBody()->DestroyFixture(l.fixture);
        l.owner = nullptr;
    }
    if (l.staticBody) world.DestroyBody(l.staticBody);  // takes its fixture with it
    l.staticBody = nullptr;
    l.fixture = nullptr;
}

void PhysicsWorld::ColliderDisabled(Collider2D& collider) {
    Collider2D::Link& l = collider._link;
    if (!l.inWorld) return;
    _impl->DetachFixture(collider);
    auto& list = _impl->colliders;
    list[l.index] = list.back();
    list[l.index]->_link.index = l.index;
    list.pop_back();
    l.inWorld = false;
    l.dirty = false;
}

void PhysicsWorld::LayerChanged(Collider2D& collider) {
    if (collider._link.fixture) collider._link.fixture->Refilter();
}

// Puts the collider's fixture on the right body, creating or reshaping it as needed.
void PhysicsWorld::Impl::Settle(Collider2D& c) {
    Collider2D::Link& l = c._link;
    Rigidbody2D* owner = FindOwner(c);
    if (owner && !owner->_link.body) owner = nullptr;
    if (l.fixture && l.owner != owner) DetachFixture(c);
    if (!l.fixture && l.staticBody && owner) DetachFixture(c);

    b2Body* body = owner ? owner->_link.body : l.staticBody;
    if (!owner) {
        const Pose2D pose = PoseOf(c.transform());
        if (!body) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = pose.position;
            def.angle = pose.angle;
            body = world.CreateBody(&def);
            l.staticBody = body;
        } else if (body->GetPosition() != pose.position || body->GetAngle() != pose.angle) {
            body->SetTransform(pose.position, pose.angle);
        }
    }

    glm::vec2 center, half;
    float angle, radius;
    const bool moved = Place(c, body->GetTransform(), center, half, angle, radius);
    const bool bullet = owner && owner->collisionDetectionMode() == CollisionDetectionMode2D::Continuous;
    if (!l.fixture) {
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (c.shape() == Collider2D::Shape::Circle) {
            circle.m_p = ToB2(center);
            circle.m_radius = radius;
            def.shape = &circle;
        } else {
            box.SetAsBox(half.x, half.y, ToB2(center), angle);
            def.shape = &box;
        }
        // Mass comes from the body's own setting (see UpdateMass); fixtures weigh nothing, which
        // also keeps Box2D's own mass reset cheap when fixtures come and go.
        def.density = 0.0f;
        def.friction = c.sharedMaterial().friction;
        def.restitution = c.sharedMaterial().bounciness;
        // Projectiles bounce at any speed: with Box2D's default threshold of 1 a shot that meets a
        // wall at a grazing angle would slide along it instead of rebounding.
        def.restitutionThreshold = bullet ? 0.0f : 1.0f * b2_lengthUnitsPerMeter;
        def.isSensor = c.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        l.fixture = body->CreateFixture(&def);
        if (owner) {
            l.owner = owner;
            l.bodyIndex = owner->_link.colliders.size();
            owner->_link.colliders.push_back(&c);
            owner->_link.massDirty = true;
        }
    } else {
        l.fixture->SetFriction(c.sharedMaterial().friction);
        l.fixture->SetRestitution(c.sharedMaterial().bounciness);
        l.fixture->SetRestitutionThreshold(bullet ? 0.0f : 1.0f * b2_lengthUnitsPerMeter);
        l.fixture->SetSensor(c.isTrigger());
        if (moved) {
            b2Shape* shape = l.fixture->GetShape();
            if (c.shape() == Collider2D::Shape::Circle) {
                auto* circle = static_cast<b2CircleShape*>(shape);
                circle->m_p = ToB2(center);
                circle->m_radius = radius;
            } else {
                static_cast<b2PolygonShape*>(shape)->SetAsBox(half.x, half.y, ToB2(center), angle);
            }
            proxiesToRefresh.push_back(body);
            if (owner) owner->_link.massDirty = true;
        }
    }
    l.placedCenter = center;
    l.placedHalfExtents = half;
    l.placedAngle = angle;
    l.placedRadius = radius;
    l.syncedVersion = c.transform().worldVersion();
    l.ownerVersion = owner ? owner->transform().worldVersion() : 0;
}

}  // namespace engine
