#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

// The fixed-step loop, one step, and the contacts: recorded inside Box2D's step, delivered after.

namespace engine {

using physics::ToB2;
using physics::ToGlm;

namespace {

// How far a pinned body's origin may be off its pin after a step before it is put back.
constexpr float PIN_TOLERANCE = 1e-5f;

void Deliver(SceneObject& object, const Collision2D& collision) {
    NotifyComponents(object, [&](Component& c) { c.OnCollisionEnter2D(collision); });
}

// Box2D keeps a body's user data as an integer; it holds the Rigidbody2D it was made for.
Rigidbody2D* BodyOf(b2Body* body) {
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

StepContact PhysicsWorld::Impl::Began::Published() const {
    const Began& e = *this;
    StepContact c;
    c.a = e.a;
    c.b = e.b;
    c.bodyA = BodyOf(e.bodyA);
    c.bodyB = BodyOf(e.bodyB);
    c.point = ToGlm(e.point);
    c.normal = ToGlm(e.normal);
    c.separation = e.separation;
    c.velocityA = ToGlm(e.velocityA);
    c.velocityB = ToGlm(e.velocityB);
    c.positionA = ToGlm(e.poseA.p);
    c.positionB = ToGlm(e.poseB.p);
    c.angleA = e.poseA.q.GetAngle();
    c.angleB = e.poseB.q.GetAngle();
    return c;
}

// Inside Step, with the world locked: record only. Box2D calls PreSolve right after this with
// the bodies in the same pose, so this is the pose at first touch (for a bullet, the pose at
// its time of impact, before the solver bounces it on).
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    for (const Began& e : began)  // a pair can be reported twice within one step
        if ((e.fixtureA == fa && e.fixtureB == fb) || (e.fixtureA == fb && e.fixtureB == fa)) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const int count = std::max(1, contact->GetManifold()->pointCount);
    b2Vec2 point(0.0f, 0.0f);
    float separation = 0.0f;
    for (int i = 0; i < count; ++i) {
        point += manifold.points[i];
        separation += manifold.separations[i];
    }
    point *= 1.0f / static_cast<float>(count);
    separation /= static_cast<float>(count);
    // Box2D measures from the skin around polygons; the game measures from their faces.
    for (const b2Fixture* f : {fa, fb})
        if (f->GetType() == b2Shape::e_polygon) separation += f->GetShape()->m_radius;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    began.push_back({physics::ColliderOf(fa), physics::ColliderOf(fb), fa, fb, ba, bb, point, manifold.normal,
                     separation, ba->GetLinearVelocity(), bb->GetLinearVelocity(), ba->GetTransform(),
                     bb->GetTransform()});
}

void PhysicsWorld::FrameStep() {
    const TimeState& time = _engine.time();
    _stepsLastFrame = 0;
    const float fixed = time.fixedDeltaTime;
    if (fixed <= 0.0f) return;
    _accumulator += time.deltaTime;
    while (_accumulator + 1e-7 >= fixed && _stepsLastFrame < MAX_STEPS_PER_FRAME) {
        Step(fixed);
        _accumulator -= fixed;
        ++_stepsLastFrame;
    }
    // A frame too long to catch up on drops the rest rather than snowballing.
    if (_accumulator >= fixed) _accumulator = std::fmod(_accumulator, static_cast<double>(fixed));
    _accumulator = std::max(_accumulator, 0.0);

    const float alpha = static_cast<float>(_accumulator / fixed);
    for (Rigidbody2D* rb : _impl->bodies) {
        if (rb->interpolation() != RigidbodyInterpolation2D::Interpolate) continue;
        const Rigidbody2D::Link& l = rb->_link;
        const glm::vec2 current = ToGlm(l.body->GetPosition());
        const glm::vec2 drawn = glm::mix(l.previousPosition, current, alpha);
        float turn = l.body->GetAngle() - l.previousAngle;
        turn = std::remainder(turn, 2.0f * b2_pi);
        const float angle = l.previousAngle + turn * alpha;
        Transform& t = rb->transform();
        t.SetRenderPose(glm::vec3(drawn, t.position().z), glm::angleAxis(angle, glm::vec3(0, 0, 1)));
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *_impl;
    Sync();
    struct Driven {
        b2Body* body;
        b2Vec2 velocity;
        float angularVelocity;
    };
    std::vector<Driven> driven;
    // A body marked for destruction stands still for the rest of its frame: it still takes part
    // in contacts and queries, but nothing moves it (a shot that just stuck to a formation keeps
    // its own body until the end of the frame, and must not fly on inside it).
    std::vector<std::pair<b2Body*, b2Transform>> frozen;
    for (Rigidbody2D* rb : w.bodies) {
        Rigidbody2D::Link& l = rb->_link;
        b2Body* body = l.body;
        l.previousPosition = ToGlm(body->GetPosition());
        l.previousAngle = body->GetAngle();
        if (body->GetType() == b2_dynamicBody && (rb->IsPendingDestroy() || rb->gameObject().IsPendingDestroy())) {
            frozen.emplace_back(body, body->GetTransform());
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            body->SetAngularVelocity(0.0f);
            continue;
        }
        if (!l.moveTo && !l.turnTo) continue;
        if (body->GetType() != b2_staticBody) {
            driven.push_back({body, body->GetLinearVelocity(), body->GetAngularVelocity()});
            if (l.moveTo) body->SetLinearVelocity((1.0f / dt) * (ToB2(*l.moveTo) - body->GetPosition()));
            if (l.turnTo) {
                float turn = std::remainder(*l.turnTo - body->GetAngle(), 2.0f * b2_pi) / dt;
                // Box2D damps a dynamic body's turn before it moves it: ask for what comes out of
                // that at the speed that reaches the angle (a damped formation would lag behind its
                // entry turn otherwise).
                if (body->GetType() == b2_dynamicBody) turn *= 1.0f + dt * body->GetAngularDamping();
                body->SetAngularVelocity(turn);
            }
        }
        l.moveTo.reset();
        l.turnTo.reset();
    }
    w.began.clear();
    PhysicsStepRule* rule = w.rule.get();
    if (rule) rule->BeforeStep(*this, dt);
    w.world.Step(dt, 8, 3);
    std::vector<StepContact> began;
    began.reserve(w.began.size());
    for (const Impl::Began& e : w.began) began.push_back(e.Published());
    w.began.clear();
    if (rule) rule->AfterStep(*this, began, dt);
    for (const Driven& d : driven) {
        d.body->SetLinearVelocity(d.velocity);
        d.body->SetAngularVelocity(d.angularVelocity);
    }
    for (auto& [body, pose] : frozen) {
        body->SetTransform(pose.p, pose.q.GetAngle());
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    // Box2D solves a bullet's time of impact with contacts only, no joints: a fast shot pushes a
    // pinned body off its pin for that step (by 0.08 for a formation of mass 12). Put it back; the
    // joint takes the push out of its velocity in the next step.
    for (HingeJoint2D* h : w.hinges) {
        if (!h->_link.joint) continue;
        b2Body* body = h->_link.joint->GetBodyB();
        const b2Vec2 pin = h->_link.joint->GetAnchorA();
        if (body->GetType() == b2_dynamicBody &&
            b2DistanceSquared(body->GetPosition(), pin) > PIN_TOLERANCE * PIN_TOLERANCE)
            body->SetTransform(pin, body->GetAngle());
    }
    if (rule) rule->BeforeCopyBack(*this, began, dt);

    // A bullet that began contacts stands where it touched while they are delivered, keeping the
    // velocity the solver gave it: the handlers of each contact see it at that contact's touch, not
    // past the bounce, and it is left at its last (a shot into a corner bounces twice in one step,
    // and flies on from the second).
    struct BulletTouch {
        size_t entry;  // in `began`
        Ref<Rigidbody2D> body;
        glm::vec2 at;
        float angle;
        bool first;  // the bullet's first touch in the step
    };
    std::vector<BulletTouch> bulletTouches;
    for (size_t i = 0; i < began.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            const StepContact& e = began[i];
            Rigidbody2D* rb = side == 0 ? e.bodyA : e.bodyB;
            if (!rb || !rb->_link.body) continue;
            b2Body* body = rb->_link.body;
            if (!body->IsBullet() || body->GetType() != b2_dynamicBody) continue;
            const bool first = std::none_of(bulletTouches.begin(), bulletTouches.end(),
                                            [&](const BulletTouch& t) { return t.body == rb; });
            const glm::vec2 at = side == 0 ? e.positionA : e.positionB;
            const float angle = side == 0 ? e.angleA : e.angleB;
            bulletTouches.push_back({i, rb, at, angle, first});
            if (first) body->SetTransform(ToB2(at), angle);
        }

    for (Rigidbody2D* rb : w.bodies) {
        b2Body* body = rb->_link.body;
        if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Transform& t = rb->transform();
        const glm::vec3 p = t.position();
        const b2Vec2 bp = body->GetPosition();
        if (bp.x != p.x || bp.y != p.y || body->GetAngle() != physics::ZAngle(t.rotation()))
            t.SetPositionAndRotation(glm::vec3(bp.x, bp.y, p.z), glm::angleAxis(body->GetAngle(), glm::vec3(0, 0, 1)));
        rb->_link.syncedVersion = t.worldVersion();
    }

    for (size_t i = 0; i < began.size(); ++i) {
        // Unless a handler has taken the bullet over (moved it, or taken its body away).
        for (const BulletTouch& touch : bulletTouches)
            if (touch.entry == i && !touch.first)
                if (Rigidbody2D* rb = touch.body.Get()) PlaceAsStepped(*rb, touch.at, touch.angle);
        const StepContact& e = began[i];
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? e.a : e.b).Get();
            Collider2D* other = (side == 0 ? e.b : e.a).Get();
            if (!self || !other) continue;
            Collision2D collision;
            collision.collider = other;
            collision.otherCollider = self;
            collision.rigidbody = other->attachedRigidbody();
            collision.otherRigidbody = self->attachedRigidbody();
            collision.gameObject = &other->gameObject();
            collision.point = e.point;
            collision.normal = side == 0 ? -e.normal : e.normal;
            collision.relativeVelocity = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            Deliver(self->gameObject(), collision);
            if (Rigidbody2D* body = collision.otherRigidbody; body && &body->gameObject() != &self->gameObject())
                Deliver(body->gameObject(), collision);
        }
    }
    if (rule) rule->AfterDelivery(*this);
}

}  // namespace engine
