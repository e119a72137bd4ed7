#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsStepRule.h"
#include "platform/physics/RaycastHit2D.h"

namespace engine {

class Engine;
class Collider2D;
class HingeJoint2D;
class Rigidbody2D;

/// The 2D physics world of one engine (an engine service, `engine.Service<PhysicsWorld>()`): the
/// Box2D world, the collision matrix, the fixed-step loop and the queries. Game code reaches it
/// through Physics2D, and adds its own rules for how its bodies fly through a PhysicsStepRule.
///
/// Each frame's physics stage adds the scaled frame time to an accumulator and runs fixed steps
/// while it holds one (none while the fixed step is 0; at most 8 a frame, the rest dropped). A
/// step: sync moved transforms into bodies, step Box2D, put back what the step itself changed
/// (driven bodies' velocities, bodies standing still until destroyed, bodies pushed off their
/// hinge pins), copy dynamic bodies back to their transforms, then deliver the contacts that
/// began in it. Box2D's callbacks only record: the world is locked inside them. An installed
/// step rule is called at fixed points of this (see PhysicsStepRule).
///
/// The implementation is split by job: PhysicsWorld.cpp (settings, the rule and the moves it may
/// make), PhysicsWorldColliders.cpp and PhysicsWorldBodies.cpp (fixtures, bodies, mass and hinges
/// kept in step with their components), PhysicsWorldSync.cpp (the scene's changes brought in before
/// each query and step), PhysicsWorldQueries.cpp and PhysicsWorldStep.cpp (the fixed-step loop and
/// contacts).
class PhysicsWorld {
public:
    static constexpr int MAX_STEPS_PER_FRAME = 8;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec2 gravity() const;
    void SetGravity(glm::vec2 gravity);
    /// Whether queries report trigger colliders (they do by default).
    bool queriesHitTriggers = true;

    /// The collision matrix: every pair of layers collides unless told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // Queries. They see the current transforms, include objects marked for destruction this
    // frame, and never see disabled colliders or inactive objects. Results are in the order the
    // colliders entered the world.
    std::vector<Collider2D*> OverlapCircleAll(glm::vec2 point, float radius, uint32_t layerMask);
    Collider2D* OverlapCircle(glm::vec2 point, float radius, uint32_t layerMask);
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, uint32_t layerMask);
    /// The first collider a circle of `radius` meets moving from `origin` along the unit
    /// `direction`, within `distance`. A cast that starts overlapping a collider hits it at
    /// distance 0.
    RaycastHit2D CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                            float distance = std::numeric_limits<float>::infinity(),
                            uint32_t layerMask = ~LayerMask::Of(Layers::IgnoreRaycast));

    /// Brings bodies and fixtures up to date with the scene: moved transforms, colliders that
    /// changed owner or shape. Every query and step does this first.
    void Sync();

    /// Runs one fixed step of `dt` seconds now (the frame loop calls this; tests may too).
    void Step(float dt);
    /// Steps taken by the last frame's physics stage.
    int stepsLastFrame() const { return _stepsLastFrame; }

    /// Installs the game's step rule in place of any before (null: none). The world owns it.
    void SetStepRule(std::unique_ptr<PhysicsStepRule> rule);
    PhysicsStepRule* stepRule() const;

    // For a step rule, called from its hooks (never inside Box2D's callbacks). Each reads or moves
    // the simulation as it stands, with nothing synced first.

    /// The bodies in the world, in the order they entered it.
    const std::vector<Rigidbody2D*>& bodies() const;
    /// The body whose simulation holds the collider's shape; null for the static world.
    Rigidbody2D* SimulatedBodyOf(const Collider2D& collider) const;
    /// The body's solid (not trigger) circle colliders, in the simulation's order.
    std::vector<Collider2D*> SolidCirclesOf(const Rigidbody2D& body) const;
    /// A circle collider's centre and radius as the simulation holds them.
    struct Circle {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
    };
    Circle SimulatedCircle(const Collider2D& circle) const;
    /// The solid colliders of other bodies and of the static world that `own` can collide with (by
    /// the collision matrix) whose broad-phase boxes (fattened by Box2D) meet the box from `lo`
    /// to `hi`, in the broad phase's order.
    std::vector<Collider2D*> SolidCollidersNear(const Collider2D& own, glm::vec2 lo, glm::vec2 hi) const;
    /// The velocity at a world point moving with the collider's body (zero for the static world).
    glm::vec2 PointVelocity(const Collider2D& collider, glm::vec2 point) const;
    /// CircleCast against this one collider as it stands, exact for both shapes, within `limit`
    /// along the unit `direction`; a start already touching hits at 0.
    RaycastHit2D CastAgainst(const Collider2D& collider, glm::vec2 origin, float radius, glm::vec2 direction,
                             float limit) const;
    /// The body's angle in the simulation, in radians.
    float SimulatedAngle(const Rigidbody2D& body) const;
    /// Moves a body within the simulation only (before or right after Box2D steps): not a teleport;
    /// its transform follows when the step copies bodies back.
    void SetSimulatedPose(Rigidbody2D& body, glm::vec2 position, float radians);
    /// After the copy-back: moves a body and its transform as though the step had left it there,
    /// unless code moved it since the step or it has left the world. Returns whether it moved it.
    bool PlaceAsStepped(Rigidbody2D& body, glm::vec2 position, float radians);

    // For the physics components.
    void ColliderEnabled(Collider2D& collider);
    void ColliderDisabled(Collider2D& collider);
    void ColliderChanged(Collider2D& collider);
    void LayerChanged(Collider2D& collider);
    void BodyEnabled(Rigidbody2D& body);
    void BodyDisabled(Rigidbody2D& body);
    void BodySettingsChanged(Rigidbody2D& body);
    void UpdateMass(Rigidbody2D& body);
    void HingeEnabled(HingeJoint2D& hinge);
    void HingeDisabled(HingeJoint2D& hinge);

private:
    struct Impl;
    void FrameStep();
    void SettleHinges();
    std::unique_ptr<Impl> _impl;
    Engine& _engine;
    int _hook = 0;
    double _accumulator = 0.0;
    int _stepsLastFrame = 0;
};

}  // namespace engine
