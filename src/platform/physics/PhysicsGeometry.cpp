#include "platform/physics/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {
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

}  // namespace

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


}  // namespace engine::physics
