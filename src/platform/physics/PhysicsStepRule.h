#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace engine {

class Collider2D;
class PhysicsWorld;
class Rigidbody2D;

/// A contact that began during one fixed step, as the world recorded it inside Box2D's callback
/// (the world was locked then). Both sides' bodies are null for the static world.
struct StepContact {
    Ref<Collider2D> a, b;
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  ///< unit, from A towards B
    /// Between the two surfaces, polygons measured from their own faces (not Box2D's 0.01 skin
    /// around them); below 0 they overlap.
    float separation = 0.0f;
    glm::vec2 velocityA{0.0f}, velocityB{0.0f};  ///< at first touch
    /// Where each body stood at first touch: for a bullet, at its time of impact, before the
    /// solver bounced it on.
    glm::vec2 positionA{0.0f}, positionB{0.0f};
    float angleA = 0.0f, angleB = 0.0f;  ///< radians
};

/// What a game adds to how the world steps its bodies: the engine simulates, the game's rule
/// decides where its own bodies (a shot, say) must stand. Installed with
/// `PhysicsWorld::SetStepRule`; the world calls it at these fixed points of every step, outside
/// Box2D's locked callbacks, so the rule may use the world's queries and body calls. A world
/// without a rule steps plain Box2D plus the engine's own contact, query and body semantics.
class PhysicsStepRule {
public:
    virtual ~PhysicsStepRule() = default;

    /// After moved transforms were synced into bodies, before Box2D steps by `dt` seconds.
    virtual void BeforeStep(PhysicsWorld& world, float dt) = 0;
    /// Right after Box2D stepped, before the world restores what it changed for the step itself
    /// (driven bodies' velocities, bodies standing still until destroyed, bodies pushed off their
    /// hinge pins). `contacts` are those that began in the step, in Box2D's order.
    virtual void AfterStep(PhysicsWorld& world, std::vector<StepContact>& contacts, float dt) = 0;
    /// Once the world is settled, before dynamic bodies' poses are copied to their transforms. The
    /// contacts are then delivered in the order `contacts` has (the rule may reorder them), and a
    /// bullet that began some stands, for each, at its position in it (the rule may correct them):
    /// at its first before the copy, at each later one just before that is delivered.
    virtual void BeforeCopyBack(PhysicsWorld& world, std::vector<StepContact>& contacts, float dt) = 0;
    /// After every contact of the step was delivered.
    virtual void AfterDelivery(PhysicsWorld& world) = 0;
};

}  // namespace engine
