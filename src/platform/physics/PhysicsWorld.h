#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/events/Connection.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit2D.h"

namespace engine {

class Engine;
class Collider2D;
class HingeJoint2D;
class Rigidbody2D;
class SceneObject;

/// The 2D physics world of one engine (an engine service, `engine.Service<PhysicsWorld>()`): the
/// Box2D world, the collision matrix, the fixed-step loop and the queries. Game code reaches it
/// through Physics2D.
///
/// Each frame's physics stage adds the scaled frame time to an accumulator and runs fixed steps
/// while it holds one (none while the fixed step is 0; at most 8 a frame, the rest dropped). A
/// step: sync moved transforms into bodies, bring each bullet about to touch something onto its
/// exact first touch (as CircleCast finds it), step Box2D, copy dynamic bodies back to their
/// transforms, then deliver the contacts that began in it. Box2D's callbacks only record: the
/// world is locked inside them.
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
    /// How far off a surface a bullet (a continuous body) is put when it rebounds: the same
    /// clearance the aim line's predicted rebounds start from, so a shot follows the line drawn.
    float bulletReboundClearance = 0.05f;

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
    /// A new press at a world point: sends OnPointerDown to the enabled components of the object
    /// whose collider is under it (the nearest to the camera, smallest z, when several are; layer 2
    /// is never pressed). Returns that object, or null.
    SceneObject* PressAt(glm::vec2 worldPoint);

    /// Runs one fixed step of `dt` seconds now (the frame loop calls this; tests may too).
    void Step(float dt);
    /// Steps taken by the last frame's physics stage.
    int stepsLastFrame() const { return _stepsLastFrame; }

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
    Connection _presses;
    double _accumulator = 0.0;
    int _stepsLastFrame = 0;
};

}  // namespace engine
