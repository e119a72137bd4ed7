/*
 * Finds colliders by overlap or cast in the Box2D world, and lets a step rule read bodies and
 * fixtures as the simulation holds them. The overlap queries and CircleCast call Sync first, so
 * they see transforms moved since the last step; the reads for a step rule skip it. Area searches
 * take candidates from the broad phase, whose user data leads back to the collider. The collider's
 * serial decides order and ties, so results don't hang on the order Box2D reports in.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/Rigidbody2D.h"

// The world's queries, and the reads a step rule makes of the simulation.

namespace engine {

using physics::CastCircleAt;
using physics::CastResult;
using physics::ColliderOf;
using physics::DistanceToPolygon;
using physics::QueryBox;
using physics::ToB2;
using physics::ToGlm;

namespace {

// A cast "with unlimited distance" still needs an end: far beyond any arena.
constexpr float UNLIMITED_CAST = 10000.0f;
// A cast sweeps boxes of growing length, so a short hit never looks at the whole world.
constexpr float FIRST_CAST_CHUNK = 16.0f;

}  // namespace

// Touching counts as overlapping, since both tests use <=. The list comes back in ascending serial
// order, not by distance.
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
            // Squares are compared to spare a root: a query radius of 0.5 against a circle of
            // radius 1 gives a reach of 1.5, so centres up to 2.25 apart squared overlap.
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

// The lowest serial wins here, not the nearest collider; null when nothing overlaps.
Collider2D* PhysicsWorld::OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(glm::vec2 point, uint32_t layerMask) {
    return OverlapCircleAll(point, 0.0f, layerMask);
}

RaycastHit2D PhysicsWorld::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                      uint32_t layerMask) {
    RaycastHit2D best;
    const float length = glm::length(direction);
    // Both tests are negated so that NaN fails them as well as a zero direction or a negative
    // distance; the empty hit is returned before any sync.
    if (!(length > 0.0f) || !(distance >= 0.0f)) return best;
    Sync();
    Impl& w = *_impl;
    const b2Vec2 d = (1.0f / length) * ToB2(direction);
    const b2Vec2 o = ToB2(origin);
    const float limit = std::isfinite(distance) ? distance : UNLIMITED_CAST;
    // A collider can turn up in several of the boxes below. The first sight marks it with this
    // cast's number, and later sights skip it.
    const uint64_t stamp = ++w.queryStamp;
    // Infinity lets the first hit win the comparison; a miss is set back to 0 at the end.
    best.distance = std::numeric_limits<float>::infinity();
    uint64_t bestSerial = 0;

    auto consider = [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (c->_link.queryStamp == stamp) return;
        c->_link.queryStamp = stamp;
        if (!w.Accepts(*c, layerMask, queriesHitTriggers)) return;
        // Tested against the whole limit, not just the current chunk, which is why one test per
        // collider is enough.
        const CastResult hit = CastCircleAt(*f, o, radius, d, limit);
        if (!hit.hit) return;
        const b2Vec2 surface = hit.point;
        // At equal distance the lower serial wins, whichever fixture was reported first.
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
    // Chunks double and join end to end: 0 to 16, 16 to 48, 48 to 112, until the limit. The start
    // == 0 test lets a cast of distance 0 make one pass, so it still finds what the circle touches
    // where it stands.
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

// ---------------------------------------------------------------------------------------------
// Reads for a step rule

const std::vector<Rigidbody2D*>& PhysicsWorld::bodies() const { return _impl->bodies; }

// Null when the collider has no fixture, or when its body carries no user data.
Rigidbody2D* PhysicsWorld::SimulatedBodyOf(const Collider2D& collider) const {
    if (!collider._link.fixture) return nullptr;
    // Box2D keeps a body's user data as an integer; it holds the Rigidbody2D it was made for.
    return reinterpret_cast<Rigidbody2D*>(  // NOLINT(performance-no-int-to-ptr)
        collider._link.fixture->GetBody()->GetUserData().pointer);
}

// Sensors and polygons are left out, and a body not yet in the simulation gives an empty list.
std::vector<Collider2D*> PhysicsWorld::SolidCirclesOf(const Rigidbody2D& body) const {
    std::vector<Collider2D*> circles;
    if (!body._link.body) return circles;
    for (b2Fixture* f = body._link.body->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor() && f->GetType() == b2Shape::e_circle) circles.push_back(ColliderOf(f));
    return circles;
}

// The shape's centre is in the body's frame, so the body's transform carries it into the world.
// Anything but a circle with a fixture gives a default Circle.
PhysicsWorld::Circle PhysicsWorld::SimulatedCircle(const Collider2D& circle) const {
    const b2Fixture* f = circle._link.fixture;
    if (!f || f->GetType() != b2Shape::e_circle) return {};
    const auto* shape = static_cast<const b2CircleShape*>(f->GetShape());
    return {ToGlm(b2Mul(f->GetBody()->GetTransform(), shape->m_p)), shape->m_radius};
}

// Candidates are judged by their fattened boxes alone, so some may lie slightly outside the asked
// box; a caller that needs contact must test further.
std::vector<Collider2D*> PhysicsWorld::SolidCollidersNear(const Collider2D& own, glm::vec2 lo, glm::vec2 hi) const {
    std::vector<Collider2D*> near;
    b2Fixture* ownFixture = own._link.fixture;
    if (!ownFixture) return near;
    const b2Body* ownBody = ownFixture->GetBody();
    QueryBox(_impl->world, lo, hi, [&](b2Fixture* f) {
        // Fixtures on the same body never collide with each other, and the layer matrix drops
        // pairs the solver would ignore too.
        if (f->GetBody() == ownBody || f->IsSensor() || !_impl->ShouldCollide(ownFixture, f)) return;
        near.push_back(ColliderOf(f));
    });
    return near;
}

// Includes the body's spin: turning at 2 radians per second, a point 3 to the right of the centre
// of mass moves up at 6 on top of the linear velocity.
glm::vec2 PhysicsWorld::PointVelocity(const Collider2D& collider, glm::vec2 point) const {
    if (!collider._link.fixture) return glm::vec2(0.0f);
    return ToGlm(collider._link.fixture->GetBody()->GetLinearVelocityFromWorldPoint(ToB2(point)));
}

// Tests this one collider with no layer or trigger filter. The direction is used as given, where
// CircleCast normalises it, so pass a unit vector to get the distance in world units.
RaycastHit2D PhysicsWorld::CastAgainst(const Collider2D& collider, glm::vec2 origin, float radius, glm::vec2 direction,
                                       float limit) const {
    RaycastHit2D result;
    if (!collider._link.fixture) return result;
    const b2Vec2 o = ToB2(origin), d = ToB2(direction);
    const CastResult hit = CastCircleAt(*collider._link.fixture, o, radius, d, limit);
    if (!hit.hit) return result;
    result.collider = const_cast<Collider2D*>(&collider);
    result.distance = hit.t;
    result.centroid = ToGlm(o + hit.t * d);
    result.normal = ToGlm(hit.normal);
    result.point = ToGlm(hit.point);
    return result;
}

// In radians, unlike Rigidbody2D::rotation, and 0 without a body.
float PhysicsWorld::SimulatedAngle(const Rigidbody2D& body) const {
    return body._link.body ? body._link.body->GetAngle() : 0.0f;
}

}  // namespace engine
