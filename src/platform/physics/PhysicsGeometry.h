#pragma once
// Exact shape geometry for the physics world's queries, private to src/platform/physics.
#include <box2d/box2d.h>
#include <glm/vec2.hpp>

namespace engine::physics {

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

/// Distance from a point to a convex polygon (0 inside), on the polygon's own faces: Box2D's
/// 0.01 skin is not counted, so a gap is decided exactly.
float DistanceToPolygon(const b2PolygonShape& polygon, const b2Transform& xf, b2Vec2 p);

struct CastResult {
    bool hit = false;
    float t = 0.0f;
    b2Vec2 normal{0.0f, 0.0f};
    b2Vec2 point{0.0f, 0.0f};
};

/// The first time t in [0, limit] at which a circle of `radius` moving from `o` along unit `d`
/// touches the fixture as it stands, with the normal there and the touched point of its surface;
/// a start already touching counts as t = 0. Exact for both shapes.
CastResult CastCircleAt(const b2Fixture& f, b2Vec2 o, float radius, b2Vec2 d, float limit);

}  // namespace engine::physics
