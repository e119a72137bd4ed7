#include "shooter/ShotFlight.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include <glm/geometric.hpp>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit2D.h"

namespace {

// Just inside a circle when landing on it: a thousandth deep at most.
constexpr float LANDING_DEPTH = 0.001f;
// How much slower a bullet flies the step after it lands on something that does not give.
constexpr float SLOWDOWN = 1e-3f;

bool IsBullet(const engine::Rigidbody2D* body) {
    return body && body->collisionDetectionMode() == engine::CollisionDetectionMode2D::Continuous;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

void ShotFlight::InstallIn(engine::PhysicsWorld& world) {
    if (!world.stepRule()) world.SetStepRule(std::make_unique<ShotFlight>());
}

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
void ShotFlight::BeforeStep(engine::PhysicsWorld& world, float dt) {
    _slowed.clear();
    for (engine::Rigidbody2D* body : world.bodies())
        if (IsBullet(body) && body->bodyType() == engine::RigidbodyType2D::Dynamic && body->isAwake())
            LandOnFirstTouch(world, *body, dt);
}

void ShotFlight::LandOnFirstTouch(engine::PhysicsWorld& world, engine::Rigidbody2D& body, float dt) {
    const glm::vec2 velocity = body.velocity();
    if (glm::dot(velocity, velocity) <= 0.0f) return;
    float land = std::numeric_limits<float>::infinity();  // along the first touch's direction
    glm::vec2 landDirection(0.0f);
    const engine::Collider2D* landOn = nullptr;
    for (engine::Collider2D* own : world.SolidCirclesOf(body)) {
        const engine::PhysicsWorld::Circle circle = world.SimulatedCircle(*own);
        const float radius = circle.radius;
        const glm::vec2 o = circle.centre;
        const glm::vec2 from = o, to = o + dt * velocity;
        const glm::vec2 pad(radius + 1.0f);  // room for the things' own motion in the step
        struct Candidate {
            float t = std::numeric_limits<float>::infinity();
            engine::Collider2D* collider = nullptr;
            glm::vec2 direction{0.0f};
            float length = 0.0f;
        } first, second;
        bool touchingAlready = false;
        const glm::vec2 lo = glm::min(from, to) - pad, hi = glm::max(from, to) + pad;
        for (engine::Collider2D* other : world.SolidCollidersNear(*own, lo, hi)) {
            const glm::vec2 relative = dt * (velocity - world.PointVelocity(*other, o));
            const float length = glm::length(relative);
            if (length < 1e-6f) continue;
            const glm::vec2 d = (1.0f / length) * relative;
            const engine::RaycastHit2D hit = world.CastAgainst(*other, o, radius, d, length);
            if (!hit) continue;
            if (hit.distance <= 0.0f) touchingAlready = true;
            const Candidate candidate{hit.distance, other, d, length};
            if (hit.distance < first.t) {
                second = first;
                first = candidate;
            } else if (hit.distance < second.t) {
                second = candidate;
            }
        }
        // Contacts that exist already are Box2D's business.
        if (!first.collider || touchingAlready) continue;
        float at = first.t;
        if (first.collider->shape() == engine::Collider2D::Shape::Circle) {
            const engine::PhysicsWorld::Circle target = world.SimulatedCircle(*first.collider);
            const glm::vec2 toCentre = target.centre - o;
            const float reach = radius + target.radius;
            const float across = std::abs(Cross(toCentre, first.direction));
            const float inside = reach - std::min(LANDING_DEPTH, 0.5f * (reach - across));
            at = std::max(at, glm::dot(toCentre, first.direction) -
                                  std::sqrt(std::max(0.0f, inside * inside - across * across)));
        }
        // Never as far as the next thing, so the step meets the first alone.
        if (second.collider) at = std::min(at, 0.5f * (first.t + second.t));
        if (at >= first.length || at >= land) continue;
        land = at;
        landDirection = first.direction;
        landOn = first.collider;
    }
    if (!std::isfinite(land) || !landOn) return;  // a finite landing always names what it lands on
    world.SetSimulatedPose(body, body.position() + land * landDirection, world.SimulatedAngle(body));
    // Only what the step does in proportion to the speed can be scaled back.
    const engine::Rigidbody2D* target = world.SimulatedBodyOf(*landOn);
    const bool gives = target && target->bodyType() == engine::RigidbodyType2D::Dynamic;
    if (!gives && body.freezeRotation() && body.gravityScale() == 0.0f && body.drag() == 0.0f) {
        body.SetVelocity(SLOWDOWN * velocity);
        _slowed.push_back({&body, SLOWDOWN});
    }
}

void ShotFlight::AfterStep(engine::PhysicsWorld&, std::vector<engine::StepContact>& contacts, float) {
    for (const Slowed& s : _slowed) {
        s.body->SetVelocity((1.0f / s.factor) * s.body->velocity());
        for (engine::StepContact& e : contacts) {
            if (e.bodyA == s.body) e.velocityA *= 1.0f / s.factor;
            if (e.bodyB == s.body) e.velocityB *= 1.0f / s.factor;
        }
    }
    _slowed.clear();
}

// Contacts a bullet began together (from one pose, before any bounce) come in the order it
// reaches them: one may begin in Box2D's skin around a polygon before the surfaces meet.
void ShotFlight::OrderAsReached(std::vector<engine::StepContact>& contacts) {
    for (size_t i = 0; i < contacts.size(); ++i) {
        engine::Rigidbody2D* bullet = IsBullet(contacts[i].bodyA) ? contacts[i].bodyA : contacts[i].bodyB;
        if (!IsBullet(bullet) || (IsBullet(contacts[i].bodyA) && IsBullet(contacts[i].bodyB))) continue;
        const glm::vec2 velocity = bullet == contacts[i].bodyA ? contacts[i].velocityA : contacts[i].velocityB;
        std::vector<size_t> together{i};
        for (size_t j = i + 1; j < contacts.size(); ++j) {
            const engine::StepContact& e = contacts[j];
            if ((e.bodyA == bullet) == (e.bodyB == bullet)) continue;
            if ((e.bodyA == bullet ? e.velocityA : e.velocityB) == velocity) together.push_back(j);
        }
        if (together.size() < 2) continue;
        std::vector<engine::StepContact> group;
        group.reserve(together.size());
        for (size_t j : together) group.push_back(contacts[j]);
        std::stable_sort(group.begin(), group.end(), [](const engine::StepContact& a, const engine::StepContact& b) {
            return a.separation < b.separation;
        });
        for (size_t k = 0; k < together.size(); ++k) contacts[together[k]] = group[k];
    }
}

// The world puts a bullet that began contacts where it touched for each one's handlers. That is
// made exact here (Box2D stops a time of impact a little inside the surface): back along the
// incoming direction to where the surfaces meet. After the handlers it steps out from the last
// surface by the rebound clearance, so its flight goes on along the path that the aim line's casts
// predict.
void ShotFlight::BeforeCopyBack(engine::PhysicsWorld& world, std::vector<engine::StepContact>& contacts, float dt) {
    OrderAsReached(contacts);
    _touches.clear();
    for (size_t i = 0; i < contacts.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            const engine::StepContact& e = contacts[i];
            engine::Rigidbody2D* rb = side == 0 ? e.bodyA : e.bodyB;
            if (!IsBullet(rb) || rb->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
            const glm::vec2 position = side == 0 ? e.positionA : e.positionB;
            const float angle = side == 0 ? e.angleA : e.angleB;
            const glm::vec2 incoming = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
            const glm::vec2 away = side == 0 ? -e.normal : e.normal;
            const engine::Collider2D* own = (side == 0 ? e.a : e.b).Get();
            const engine::Collider2D* touched = (side == 0 ? e.b : e.a).Get();
            glm::vec2 at = position;
            glm::vec2 along(0.0f);
            const float speed = glm::length(incoming);
            if (speed > 1e-4f) {
                along = (1.0f / speed) * incoming;
                const float approach = -glm::dot(along, away);
                // A grazing touch would slide it far along the surface for a tiny gap: leave it.
                if (approach > 0.02f) at -= (-e.separation / approach) * along;
                // A later touch in the same step: from the clearance off the one before, as if the
                // bullet had stepped out there, along the way it left it. Two touches that began
                // together (in a corner) both saw it come in before either bounce: it leaves the
                // first mirrored.
                const auto before =
                    std::find_if(_touches.rbegin(), _touches.rend(), [&](const Touch& t) { return t.body == rb; });
                if (before != _touches.rend() && own && touched && own->shape() == engine::Collider2D::Shape::Circle) {
                    if (glm::dot(along, before->along) > 0.9999f)
                        along = before->along - 2.0f * glm::dot(before->along, before->away) * before->away;
                    const glm::vec2 from = before->at + ReboundClearance * before->away;
                    const float radius = world.SimulatedCircle(*own).radius;
                    const engine::RaycastHit2D hit =
                        world.CastAgainst(*touched, from, radius, along, 2.0f * speed * dt + 1.0f);
                    if (hit) at = from + hit.distance * along;
                }
            }
            _touches.push_back({rb, at, angle, away, along});
            (side == 0 ? contacts[i].positionA : contacts[i].positionB) = at;
        }
}

// Unless a handler has taken the shot over (moved it, or taken its body away).
void ShotFlight::AfterDelivery(engine::PhysicsWorld& world) {
    for (size_t i = 0; i < _touches.size(); ++i) {
        const Touch& touch = _touches[i];
        const bool last = std::none_of(_touches.begin() + static_cast<std::ptrdiff_t>(i) + 1, _touches.end(),
                                       [&](const Touch& t) { return t.body == touch.body; });
        if (!last) continue;
        if (engine::Rigidbody2D* rb = touch.body.Get())
            world.PlaceAsStepped(*rb, touch.at + ReboundClearance * touch.away, touch.angle);
    }
    _touches.clear();
}
