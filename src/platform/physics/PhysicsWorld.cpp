#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {

// A cast "with unlimited distance" still needs an end: far beyond any arena.
constexpr float UNLIMITED_CAST = 10000.0f;
// A cast sweeps boxes of growing length, so a short hit never looks at the whole world.
constexpr float FIRST_CAST_CHUNK = 16.0f;
constexpr float PLACEMENT_EPSILON = 1e-6f;
// How far a pinned body's origin may be off its pin after a step before it is put back.
constexpr float PIN_TOLERANCE = 1e-5f;

b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

/// The rotation of a transform about z, in radians.
float ZAngle(const glm::quat& q) {
    const glm::vec3 r = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(r.y, r.x);
}

/// Calls `fn` on each enabled component of the object that is not marked for destruction, as
/// long as the object is not. Components the calls add get nothing this time.
template <class F>
void NotifyComponents(SceneObject& object, F fn) {
    if (object.IsPendingDestroy()) return;
    std::vector<Ref<Component>> targets;
    targets.reserve(object.components().size());
    for (auto& c : object.components()) targets.emplace_back(c.get());
    for (Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || c->IsPendingDestroy() || object.IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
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

template <class F>
void QueryBox(b2World& world, glm::vec2 lo, glm::vec2 hi, F fn) {
    QueryAdapter<F> adapter(std::move(fn));
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    world.QueryAABB(&adapter, box);
}

/// Distance from a point to a convex polygon (0 inside), on the polygon's own faces: Box2D's
/// 0.01 skin is not counted, so a gap is decided exactly.
float DistanceToPolygon(const b2PolygonShape& polygon, const b2Transform& xf, b2Vec2 p) {
    const b2Vec2 local = b2MulT(xf, p);
    bool inside = true;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < polygon.m_count; ++i) {
        const b2Vec2 a = polygon.m_vertices[i];
        const b2Vec2 b = polygon.m_vertices[(i + 1) % polygon.m_count];
        if (b2Dot(local - a, polygon.m_normals[i]) > 0.0f) inside = false;
        const b2Vec2 e = b - a;
        const float t = std::clamp(b2Dot(local - a, e) / b2Dot(e, e), 0.0f, 1.0f);
        best = std::min(best, (local - (a + t * e)).Length());
    }
    return inside ? 0.0f : best;
}

struct CastResult {
    bool hit = false;
    float t = 0.0f;
    b2Vec2 normal{0.0f, 0.0f};
    b2Vec2 point{0.0f, 0.0f};
};

/// The first time t >= 0 at which a point moving from `o` along unit `d` comes within `radius` of
/// `centre`; a start already within counts as t = 0.
CastResult CastPointAtCircle(b2Vec2 o, b2Vec2 d, b2Vec2 centre, float radius, float limit) {
    CastResult r;
    const b2Vec2 m = o - centre;
    const float b = b2Dot(m, d);
    const float c = b2Dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        r.hit = true;
        r.t = 0.0f;
    } else {
        if (b > 0.0f) return r;
        const float disc = b * b - c;
        if (disc < 0.0f) return r;
        r.t = -b - std::sqrt(disc);
        if (r.t > limit) return r;
        r.hit = true;
    }
    b2Vec2 n = o + r.t * d - centre;
    const float len = n.Length();
    n = len > 1e-7f ? (1.0f / len) * n : -d;
    r.normal = n;
    return r;
}

/// The first time t in [0, limit] at which a circle of `radius` moving from `o` along unit `d`
/// touches the fixture as it stands, with the normal there and the touched point of its surface;
/// a start already touching counts as t = 0. Exact for both shapes.
CastResult CastCircleAt(const b2Fixture& f, b2Vec2 o, float radius, b2Vec2 d, float limit) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    CastResult hit;
    if (f.GetType() == b2Shape::e_circle) {
        // Solved exactly: Box2D's shape cast stops a little short of touching for circles.
        const auto* circle = static_cast<const b2CircleShape*>(f.GetShape());
        const b2Vec2 centre = b2Mul(xf, circle->m_p);
        hit = CastPointAtCircle(o, d, centre, radius + circle->m_radius, limit);
        hit.point = centre + circle->m_radius * hit.normal;
        return hit;
    }
    // The circle's centre meets the polygon grown by the radius: its faces pushed out, and discs at
    // its corners. The polygon's own faces count, not Box2D's skin around them.
    const auto* polygon = static_cast<const b2PolygonShape*>(f.GetShape());
    if (DistanceToPolygon(*polygon, xf, o) <= radius) {
        hit.hit = true;
        hit.t = 0.0f;
        hit.normal = -d;
    }
    for (int i = 0; i < polygon->m_count && !(hit.hit && hit.t == 0.0f); ++i) {
        const b2Vec2 a = b2Mul(xf, polygon->m_vertices[i]);
        const b2Vec2 b = b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count]);
        const b2Vec2 n = b2Mul(xf.q, polygon->m_normals[i]);
        const float approach = b2Dot(d, n);
        if (approach < 0.0f) {
            const float t = (radius - b2Dot(o - a, n)) / approach;
            if (t >= 0.0f && t <= limit && (!hit.hit || t < hit.t)) {
                const b2Vec2 at = o + t * d - radius * n;
                const b2Vec2 e = b - a;
                const float s = b2Dot(at - a, e);
                if (s >= 0.0f && s <= b2Dot(e, e)) hit = {true, t, n, at};
            }
        }
        const CastResult corner = CastPointAtCircle(o, d, a, radius, limit);
        if (corner.hit && (!hit.hit || corner.t < hit.t)) hit = {true, corner.t, corner.normal, a};
    }
    if (hit.hit) hit.point = hit.t == 0.0f ? o : o + hit.t * d - radius * hit.normal;
    return hit;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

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
        b2Transform poseA, poseB;  // where each body stood at first touch
    };
    std::vector<Began> began;

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const int la = ColliderOf(fa)->gameObject().layer();
        const int lb = ColliderOf(fb)->gameObject().layer();
        return (collides[static_cast<size_t>(la)] >> lb) & 1u;
    }

    // Inside Step, with the world locked: record only. Box2D calls PreSolve right after this with
    // the bodies in the same pose, so this is the pose at first touch (for a bullet, the pose at
    // its time of impact, before the solver bounces it on).
    void BeginContact(b2Contact* contact) override {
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
        began.push_back({ColliderOf(fa), ColliderOf(fb), fa, fb, ba, bb, point, manifold.normal,
                         separation, ba->GetLinearVelocity(), bb->GetLinearVelocity(), ba->GetTransform(), bb->GetTransform()});
    }

    static bool Place(Collider2D& c, const b2Transform& bodyPose, glm::vec2& center, glm::vec2& half, float& angle,
                      float& radius);
    void DetachFixture(Collider2D& c);
    void Settle(Collider2D& c);

    // A bullet slowed for a step (see LandOnFirstTouches), and by how much.
    struct Slowed {
        b2Body* body;
        float factor;
    };
    std::vector<Slowed> LandOnFirstTouches(float dt);

    bool Accepts(const Collider2D& c, uint32_t mask, bool triggers) const {
        if (c.isTrigger() && !triggers) return false;
        return (mask >> c.gameObject().layer()) & 1u;
    }
};

// Box2D's time of impact stops three linear slops (0.015) inside a touch. So a bullet whose circle
// passes less deep than that into another circle between two steps flies through it untouched,
// and of two things touched within the same step the one met head on is found first, even when
// the one met at a slant was touched earlier: a cast of the same circle says otherwise in both
// cases. So the exact first touch is worked out here, as a cast finds it, and a bullet about to
// make one in this step is moved there before the step (just inside a circle, a thousandth deep
// at most; onto a polygon's face, inside Box2D's skin around it): the step's contacts then begin
// with exactly that thing, and the bullet is put back where it touched after the step like any
// bullet that began a contact. Moving things are judged in their own frame.
//
// After the bounce the bullet would fly on for the whole step, where the time of impact may again
// take a later touch for the first. Off something that does not give (static or kinematic), it
// flies the step a thousand times slower: the bounce scales with the speed (any speed rebounds,
// and friction is in proportion), so its velocity is scaled back after the step, and the next
// touch is the next step's first.
std::vector<PhysicsWorld::Impl::Slowed> PhysicsWorld::Impl::LandOnFirstTouches(float dt) {
    constexpr float LANDING_DEPTH = 0.001f;
    constexpr float SLOWDOWN = 1e-3f;
    std::vector<Slowed> slowed;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->_link.body;
        if (!body->IsBullet() || body->GetType() != b2_dynamicBody || !body->IsAwake()) continue;
        const b2Vec2 velocity = body->GetLinearVelocity();
        if (velocity.LengthSquared() <= 0.0f) continue;
        float land = std::numeric_limits<float>::infinity();  // along the first touch's direction
        b2Vec2 landDirection(0.0f, 0.0f);
        const b2Body* landOn = nullptr;
        for (b2Fixture* own = body->GetFixtureList(); own; own = own->GetNext()) {
            if (own->IsSensor() || own->GetType() != b2Shape::e_circle) continue;
            const float radius = own->GetShape()->m_radius;
            const b2Vec2 o = b2Mul(body->GetTransform(), static_cast<const b2CircleShape*>(own->GetShape())->m_p);
            const glm::vec2 from = ToGlm(o), to = ToGlm(o + dt * velocity);
            const glm::vec2 pad(radius + 1.0f);  // room for the things' own motion in the step
            struct Touch {
                float t = std::numeric_limits<float>::infinity();
                b2Fixture* fixture = nullptr;
                b2Vec2 direction;
                float length = 0.0f;
            } first, second;
            bool touchingAlready = false;
            QueryBox(world, glm::min(from, to) - pad, glm::max(from, to) + pad, [&](b2Fixture* f) {
                if (f->GetBody() == body || f->IsSensor() || !ShouldCollide(own, f)) return;
                const b2Vec2 targetVelocity = f->GetBody()->GetLinearVelocityFromWorldPoint(o);
                const b2Vec2 relative = dt * (velocity - targetVelocity);
                const float length = relative.Length();
                if (length < 1e-6f) return;
                const b2Vec2 d = (1.0f / length) * relative;
                const CastResult hit = CastCircleAt(*f, o, radius, d, length);
                if (!hit.hit) return;
                if (hit.t <= 0.0f) touchingAlready = true;
                const Touch touch{hit.t, f, d, length};
                if (hit.t < first.t) {
                    second = first;
                    first = touch;
                } else if (hit.t < second.t) {
                    second = touch;
                }
            });
            // Contacts that exist already are Box2D's business.
            if (!first.fixture || touchingAlready) continue;
            float at = first.t;
            if (first.fixture->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(first.fixture->GetShape());
                const b2Vec2 toCentre = b2Mul(first.fixture->GetBody()->GetTransform(), circle->m_p) - o;
                const float reach = radius + circle->m_radius;
                const float across = std::abs(b2Cross(toCentre, first.direction));
                const float inside = reach - std::min(LANDING_DEPTH, 0.5f * (reach - across));
                at = std::max(at, b2Dot(toCentre, first.direction) -
                                      std::sqrt(std::max(0.0f, inside * inside - across * across)));
            }
            // Never as far as the next thing, so the step meets the first alone.
            if (second.fixture) at = std::min(at, 0.5f * (first.t + second.t));
            if (at >= first.length || at >= land) continue;
            land = at;
            landDirection = first.direction;
            landOn = first.fixture->GetBody();
        }
        if (!std::isfinite(land)) continue;
        body->SetTransform(body->GetPosition() + land * landDirection, body->GetAngle());
        // Only what the step does in proportion to the speed can be scaled back.
        if (landOn->GetType() != b2_dynamicBody && body->IsFixedRotation() && body->GetGravityScale() == 0.0f &&
            body->GetLinearDamping() == 0.0f) {
            body->SetLinearVelocity(SLOWDOWN * velocity);
            slowed.push_back({body, SLOWDOWN});
        }
    }
    return slowed;
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>()), _engine(engine) {
    _hook = engine.AddHook(FrameStage::Physics, [this] { FrameStep(); });
    // New game presses (those the UI did not take) land on the collider under them, as the main
    // camera sees it.
    _presses = Input::OnGamePressBegan.Subscribe([this](glm::vec2 screen) {
        if (!Engine::HasCurrent() || &Engine::Current() != &_engine) return;
        if (const Camera* camera = Camera::main()) PressAt(glm::vec2(camera->ScreenToWorldPoint({screen, 0.0f})));
    });
}

PhysicsWorld::~PhysicsWorld() {
    _engine.RemoveHook(_hook);
    // The joints go with the Box2D world.
    for (HingeJoint2D* h : _impl->hinges) {
        h->_link.joint = nullptr;
        h->_link.body = nullptr;
        h->_link.inWorld = false;
    }
}

glm::vec2 PhysicsWorld::gravity() const { return ToGlm(_impl->world.GetGravity()); }
void PhysicsWorld::SetGravity(glm::vec2 gravity) { _impl->world.SetGravity(ToB2(gravity)); }

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return;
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

// ---------------------------------------------------------------------------------------------
// Keeping Box2D in step with the scene

namespace {

struct Pose2D {
    b2Vec2 position;
    float angle;
};

Pose2D PoseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    return {b2Vec2(p.x, p.y), ZAngle(t.rotation())};
}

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

void PhysicsWorld::Sync() {
    Impl& w = *_impl;
    const bool moved = Transform::changeCount() != w.syncedChangeCount;
    if (moved)
        for (Rigidbody2D* rb : w.bodies) {
            Rigidbody2D::Link& l = rb->_link;
            const uint64_t version = rb->transform().worldVersion();
            if (version == l.syncedVersion) continue;
            const Pose2D pose = PoseOf(rb->transform());
            l.body->SetTransform(pose.position, pose.angle);  // moved by code: a teleport
            l.previousPosition = ToGlm(pose.position);
            l.previousAngle = pose.angle;
            l.syncedVersion = version;
            ++l.teleports;
            w.hingesDirty = true;
        }
    if (!w.dirty.empty()) {
        auto dirty = std::move(w.dirty);
        w.dirty.clear();
        for (Ref<Collider2D>& ref : dirty) {
            Collider2D* c = ref.Get();
            if (!c || !c->_link.inWorld || !c->_link.dirty) continue;
            c->_link.dirty = false;
            w.Settle(*c);
        }
    }
    if (moved) {
        for (Collider2D* c : w.colliders) {
            Collider2D::Link& l = c->_link;
            const uint64_t version = c->transform().worldVersion();
            if (version == l.syncedVersion) continue;
            // Each change of a transform counts once in it and in all below it: when the collider
            // moved exactly as often as its body, only the body (or something above it) moved and
            // the fixture already sits right in the body's frame.
            if (l.owner) {
                const uint64_t ownerVersion = l.owner->transform().worldVersion();
                if (version - l.syncedVersion == ownerVersion - l.ownerVersion) {
                    l.syncedVersion = version;
                    l.ownerVersion = ownerVersion;
                    continue;
                }
            }
            w.Settle(*c);
        }
        w.syncedChangeCount = Transform::changeCount();
    }
    if (!w.proxiesToRefresh.empty()) {
        std::sort(w.proxiesToRefresh.begin(), w.proxiesToRefresh.end());
        w.proxiesToRefresh.erase(std::unique(w.proxiesToRefresh.begin(), w.proxiesToRefresh.end()),
                                 w.proxiesToRefresh.end());
        // Reshaped fixtures: SetTransform to the same pose moves their broad-phase boxes.
        for (b2Body* body : w.proxiesToRefresh) body->SetTransform(body->GetPosition(), body->GetAngle());
        w.proxiesToRefresh.clear();
    }
    for (Rigidbody2D* rb : w.bodies)
        if (rb->_link.massDirty) UpdateMass(*rb);
    if (w.hingesDirty) SettleHinges();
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
        if (l.joint && l.body == rb && l.teleports == rb->_link.teleports) continue;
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

// ---------------------------------------------------------------------------------------------
// Stepping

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

namespace {

void Deliver(SceneObject& object, const Collision2D& collision) {
    NotifyComponents(object, [&](Component& c) { c.OnCollisionEnter2D(collision); });
}

}  // namespace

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
    const std::vector<Impl::Slowed> slowed = w.LandOnFirstTouches(dt);
    w.world.Step(dt, 8, 3);
    for (const Impl::Slowed& s : slowed) {
        s.body->SetLinearVelocity((1.0f / s.factor) * s.body->GetLinearVelocity());
        for (Impl::Began& e : w.began) {
            if (e.bodyA == s.body) e.velocityA *= 1.0f / s.factor;
            if (e.bodyB == s.body) e.velocityB *= 1.0f / s.factor;
        }
    }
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
    auto began = std::move(w.began);
    w.began.clear();
    // Contacts a bullet began together (from one pose, before any bounce) come in the order it
    // reaches them: one may begin in Box2D's skin around a polygon before the surfaces meet.
    for (size_t i = 0; i < began.size(); ++i) {
        b2Body* bullet = began[i].bodyA->IsBullet() ? began[i].bodyA : began[i].bodyB;
        if (!bullet->IsBullet() || (began[i].bodyA->IsBullet() && began[i].bodyB->IsBullet())) continue;
        const b2Vec2 velocity = bullet == began[i].bodyA ? began[i].velocityA : began[i].velocityB;
        std::vector<size_t> together{i};
        for (size_t j = i + 1; j < began.size(); ++j) {
            const Impl::Began& e = began[j];
            if ((e.bodyA == bullet) == (e.bodyB == bullet)) continue;
            if ((e.bodyA == bullet ? e.velocityA : e.velocityB) == velocity) together.push_back(j);
        }
        if (together.size() < 2) continue;
        std::vector<Impl::Began> group;
        for (size_t j : together) group.push_back(began[j]);
        std::stable_sort(group.begin(), group.end(),
                         [](const Impl::Began& a, const Impl::Began& b) { return a.separation < b.separation; });
        for (size_t k = 0; k < together.size(); ++k) began[together[k]] = group[k];
    }

    // A bullet that began contacts is put back where it touched, keeping the velocity the solver
    // gave it: the handlers of each contact see the projectile at that contact's point of impact,
    // not past the bounce, and it is left at its last (a shot into a corner bounces twice in one
    // step, and flies on from the second). "Where it touched" is made exact (Box2D stops a time of
    // impact a little inside the surface): back along the incoming direction to where the surfaces
    // meet. After the handlers it steps out from the last surface by the rebound clearance, so its
    // flight goes on along the path that the aim line's casts predict.
    struct BulletTouch {
        size_t entry;  // in `began`
        Ref<Rigidbody2D> body;
        b2Vec2 at;
        float angle;
        b2Vec2 away;   // from the other towards the bullet
        b2Vec2 along;  // the way it came in (zero when it hardly moved)
        bool first;    // the bullet's first touch in the step
    };
    std::vector<BulletTouch> bulletTouches;
    for (size_t i = 0; i < began.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            const Impl::Began& e = began[i];
            b2Body* body = side == 0 ? e.bodyA : e.bodyB;
            if (!body->IsBullet() || body->GetType() != b2_dynamicBody) continue;
            auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
            const bool first = std::none_of(bulletTouches.begin(), bulletTouches.end(),
                                            [&](const BulletTouch& t) { return t.body == rb; });
            const b2Transform& pose = side == 0 ? e.poseA : e.poseB;
            const b2Vec2 incoming = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            const b2Vec2 away = side == 0 ? -e.normal : e.normal;
            const b2Fixture& own = side == 0 ? *e.fixtureA : *e.fixtureB;
            const b2Fixture& touched = side == 0 ? *e.fixtureB : *e.fixtureA;
            b2Vec2 at = pose.p;
            b2Vec2 along(0.0f, 0.0f);
            const float speed = incoming.Length();
            if (speed > 1e-4f) {
                along = (1.0f / speed) * incoming;
                const float approach = -b2Dot(along, away);
                // A grazing touch would slide it far along the surface for a tiny gap: leave it.
                if (approach > 0.02f) at -= (-e.separation / approach) * along;
                // A later touch in the same step: from the clearance off the one before, as if the
                // bullet had stepped out there, along the way it left it. Two touches that began
                // together (in a corner) both saw it come in before either bounce: it leaves the
                // first mirrored.
                const auto before = std::find_if(bulletTouches.rbegin(), bulletTouches.rend(),
                                                 [&](const BulletTouch& t) { return t.body == rb; });
                if (before != bulletTouches.rend() && own.GetType() == b2Shape::e_circle) {
                    if (b2Dot(along, before->along) > 0.9999f)
                        along = before->along - 2.0f * b2Dot(before->along, before->away) * before->away;
                    const b2Vec2 from = before->at + bulletReboundClearance * before->away;
                    const CastResult hit =
                        CastCircleAt(touched, from, own.GetShape()->m_radius, along, 2.0f * speed * dt + 1.0f);
                    if (hit.hit) at = from + hit.t * along;
                }
            }
            bulletTouches.push_back({i, rb, at, pose.q.GetAngle(), away, along, first});
            if (first) body->SetTransform(at, pose.q.GetAngle());
        }

    for (Rigidbody2D* rb : w.bodies) {
        b2Body* body = rb->_link.body;
        if (body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Transform& t = rb->transform();
        const glm::vec3 p = t.position();
        const b2Vec2 bp = body->GetPosition();
        if (bp.x != p.x || bp.y != p.y || body->GetAngle() != ZAngle(t.rotation()))
            t.SetPositionAndRotation(glm::vec3(bp.x, bp.y, p.z), glm::angleAxis(body->GetAngle(), glm::vec3(0, 0, 1)));
        rb->_link.syncedVersion = t.worldVersion();
    }

    // A bullet is moved by this step only while no handler has taken it over (moved it, or taken
    // its body away).
    auto place = [](const BulletTouch& touch, b2Vec2 to) {
        Rigidbody2D* rb = touch.body.Get();
        if (!rb || !rb->_link.body || rb->transform().worldVersion() != rb->_link.syncedVersion) return;
        rb->_link.body->SetTransform(to, touch.angle);
        Transform& t = rb->transform();
        t.SetPosition(glm::vec3(to.x, to.y, t.position().z));
        rb->_link.syncedVersion = t.worldVersion();
    };
    for (size_t i = 0; i < began.size(); ++i) {
        const Impl::Began& e = began[i];
        for (const BulletTouch& touch : bulletTouches)
            if (touch.entry == i && !touch.first) place(touch, touch.at);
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
            collision.point = ToGlm(e.point);
            collision.normal = ToGlm(side == 0 ? -e.normal : e.normal);
            collision.relativeVelocity =
                side == 0 ? ToGlm(e.velocityA - e.velocityB) : ToGlm(e.velocityB - e.velocityA);
            Deliver(self->gameObject(), collision);
            if (Rigidbody2D* body = collision.otherRigidbody; body && &body->gameObject() != &self->gameObject())
                Deliver(body->gameObject(), collision);
        }
    }

    for (size_t i = 0; i < bulletTouches.size(); ++i) {
        const BulletTouch& touch = bulletTouches[i];
        const bool last = std::none_of(bulletTouches.begin() + static_cast<std::ptrdiff_t>(i) + 1, bulletTouches.end(),
                                       [&](const BulletTouch& t) { return t.body == touch.body; });
        if (last) place(touch, touch.at + bulletReboundClearance * touch.away);
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask) {
    Sync();
    Impl& w = *_impl;
    std::vector<Collider2D*> found;
    const b2Vec2 p = ToB2(point);
    // Box2D's boxes are fattened: every candidate is tested exactly.
    QueryBox(w.world, point - glm::vec2(radius), point + glm::vec2(radius), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!w.Accepts(*c, layerMask, queriesHitTriggers)) return;
        const b2Transform& xf = f->GetBody()->GetTransform();
        bool overlaps;
        if (f->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
            const float reach = radius + circle->m_radius;
            overlaps = b2DistanceSquared(b2Mul(xf, circle->m_p), p) <= reach * reach;
        } else {
            overlaps = DistanceToPolygon(*static_cast<const b2PolygonShape*>(f->GetShape()), xf, p) <= radius;
        }
        if (overlaps) found.push_back(c);
    });
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->_link.serial < b->_link.serial; });
    return found;
}

Collider2D* PhysicsWorld::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

SceneObject* PhysicsWorld::PressAt(glm::vec2 worldPoint) {
    Collider2D* pressed = nullptr;
    for (Collider2D* c : OverlapPointAll(worldPoint, ~LayerMask::Of(Layers::IgnoreRaycast)))
        if (!pressed || c->transform().position().z < pressed->transform().position().z) pressed = c;
    if (!pressed) return nullptr;
    SceneObject& object = pressed->gameObject();
    NotifyComponents(object, [](Component& c) { c.OnPointerDown(); });
    return &object;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(glm::vec2 point, uint32_t layerMask) {
    return OverlapCircleAll(point, 0.0f, layerMask);
}

RaycastHit2D PhysicsWorld::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                      uint32_t layerMask) {
    RaycastHit2D best;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(distance >= 0.0f)) return best;
    Sync();
    Impl& w = *_impl;
    const b2Vec2 d = (1.0f / length) * ToB2(direction);
    const b2Vec2 o = ToB2(origin);
    const float limit = std::isfinite(distance) ? distance : UNLIMITED_CAST;
    const uint64_t stamp = ++w.queryStamp;
    best.distance = std::numeric_limits<float>::infinity();
    uint64_t bestSerial = 0;

    auto consider = [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (c->_link.queryStamp == stamp) return;
        c->_link.queryStamp = stamp;
        if (!w.Accepts(*c, layerMask, queriesHitTriggers)) return;
        const CastResult hit = CastCircleAt(*f, o, radius, d, limit);
        if (!hit.hit) return;
        const b2Vec2 surface = hit.point;
        if (hit.t < best.distance || (hit.t == best.distance && c->_link.serial < bestSerial)) {
            best.collider = c;
            best.distance = hit.t;
            best.centroid = ToGlm(o + hit.t * d);
            best.normal = ToGlm(hit.normal);
            best.point = ToGlm(surface);
            bestSerial = c->_link.serial;
        }
    };

    const glm::vec2 g0 = origin, dir = ToGlm(d);
    const float pad = radius + 0.05f;
    for (float start = 0.0f, chunk = FIRST_CAST_CHUNK; start < limit || start == 0.0f; chunk *= 2.0f) {
        const float end = std::min(limit, start + chunk);
        const glm::vec2 a = g0 + dir * start, b = g0 + dir * end;
        QueryBox(w.world, glm::min(a, b) - glm::vec2(pad), glm::max(a, b) + glm::vec2(pad), consider);
        // Anything touched before `end` meets this box or an earlier one, so a hit by then is final.
        if (best.collider && best.distance <= end) break;
        if (end >= limit) break;
        start = end;
    }
    if (!best.collider) best.distance = 0.0f;
    return best;
}

}  // namespace engine
