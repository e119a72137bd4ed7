#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

class b2Body;

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class RigidbodyInterpolation2D { None, Interpolate };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

/// A body in the physics world. The colliders on its object and below it (down to the next
/// body) move with it. After each physics step the engine copies a dynamic body's pose to its
/// transform; moving the transform from code teleports the body before the next step or query.
///
/// Mass is set, not derived from the colliders (1 by default); the centre of mass follows the
/// colliders unless set. Angles are in degrees, angular velocity in degrees per second.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    RigidbodyType2D bodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    /// With Interpolate the body is drawn between its last two physics poses; game code still
    /// reads the physics pose from the transform.
    RigidbodyInterpolation2D interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation2D interpolation);
    /// Continuous makes the body a bullet: it cannot tunnel through other bodies' colliders.
    CollisionDetectionMode2D collisionDetectionMode() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    float mass() const { return _mass; }
    void SetMass(float mass);
    /// In the object's local space (without its scale). Setting it overrides the colliders'
    /// centroid until reset, through every collider added or removed since (the world sets it
    /// again after each change), so it is set once; setting the value it has costs nothing.
    glm::vec2 centerOfMass() const;
    void SetCenterOfMass(glm::vec2 local);
    void ResetCenterOfMass();
    /// The centre of mass in world space.
    glm::vec2 worldCenterOfMass() const;

    float drag() const { return _drag; }
    void SetDrag(float linearDamping);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDamping);

    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Force acts over the next step; Impulse changes the momentum at once (velocity += v / mass).
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Moves the body to a pose over the next step by giving it the velocity that reaches it, so
    /// that what it pushes or carries is swept along instead of teleported through (setting the
    /// transform teleports). The velocity it had is restored after that step. Rotation goes the
    /// shorter way round.
    void MovePosition(glm::vec2 position);
    void MoveRotation(float degrees);

    /// The physics pose (position of the body origin and its angle in degrees).
    glm::vec2 position() const;
    float rotation() const;
    bool isAwake() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Run-time state: a copy starts with no body.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        // A copied component starts unlinked: assigning keeps this link, so self-assignment is moot.
        Link& operator=(const Link&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

        b2Body* body = nullptr;
        std::vector<Collider2D*> colliders;  // those whose fixture is on this body
        uint64_t syncedVersion = ~0ull;
        uint64_t teleports = 0;            // moves by code so far, for the hinge that pins it
        glm::vec2 previousPosition{0.0f};  // pose before the last step, for interpolation
        float previousAngle = 0.0f;
        glm::vec2 pendingVelocity{0.0f};  // velocity given before the body existed
        float pendingAngularVelocity = 0.0f;
        std::optional<glm::vec2> moveTo;  // targets for the next step
        std::optional<float> turnTo;      // radians
        bool massDirty = false;
    };
    Link _link;

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _gravityScale = 1.0f;
    bool _freezeRotation = false;
    RigidbodyInterpolation2D _interpolation = RigidbodyInterpolation2D::None;
    CollisionDetectionMode2D _collisionDetection = CollisionDetectionMode2D::Discrete;
    float _mass = 1.0f;
    std::optional<glm::vec2> _centerOfMass;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
};

}  // namespace engine
