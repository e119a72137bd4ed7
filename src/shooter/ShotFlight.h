#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "bubbles/ShotCourse.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsStepRule.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
class PhysicsWorld;
}

/// How a shot flies: exactly the line the aim line draws. A physics step rule for every bullet
/// (a body with continuous collision, as the magazine fires its projectiles), installed in the
/// physics world once the first shot is readied.
///
/// Box2D alone does not fly the drawn line: its time of impact stops a little inside a touch, may
/// take a later touch for the first, and leaves a bullet past its bounce when the contacts are
/// delivered. So, in each step:
/// - before it, a bullet about to touch something is moved onto its exact first touch (as the aim
///   line's circle cast finds it), and, off something that does not give, slowed a thousandfold
///   for the step so that its next touch is the next step's first;
/// - after it, its speed is given back, contacts it began together are ordered as it reaches
///   them, and where it touched each (where the world puts it for their handlers) is made exact;
/// - after the contacts, it steps out from its last surface by `ReboundClearance`.
class ShotFlight : public engine::PhysicsStepRule {
public:
    /// How far off a surface a rebounding shot is put, and where the aim line's casts after a
    /// rebound start from: one distance, so a shot follows the line drawn.
    static constexpr float ReboundClearance = ShotCourse::ReboundClearance;

    /// Installs the rule in the world unless one is there already.
    static void InstallIn(engine::PhysicsWorld& world);

    void BeforeStep(engine::PhysicsWorld& world, float dt) override;
    void AfterStep(engine::PhysicsWorld& world, std::vector<engine::StepContact>& contacts, float dt) override;
    void BeforeCopyBack(engine::PhysicsWorld& world, std::vector<engine::StepContact>& contacts, float dt) override;
    void AfterDelivery(engine::PhysicsWorld& world) override;

private:
    // A bullet slowed for the step, and by how much.
    struct Slowed {
        engine::Rigidbody2D* body;
        float factor;
    };
    // Where a bullet touched, for one contact of the step, in the order they are delivered.
    struct Touch {
        engine::Ref<engine::Rigidbody2D> body;
        glm::vec2 at;
        float angle;
        glm::vec2 away;   // from the other towards the bullet
        glm::vec2 along;  // the way it came in (zero when it hardly moved)
    };

    void LandOnFirstTouch(engine::PhysicsWorld& world, engine::Rigidbody2D& body, float dt);
    static void OrderAsReached(std::vector<engine::StepContact>& contacts);

    std::vector<Slowed> _slowed;
    std::vector<Touch> _touches;
};
