#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

/// Base of the 2D colliders. An enabled collider on an active object is in the physics world: it
/// belongs to the nearest enabled Rigidbody2D on its object or an ancestor, else to the static
/// world, and follows that as objects are re-parented, bodies come and go, and objects move.
/// Disabling it (or deactivating its object) takes it out of every query and contact at once;
/// destroying it takes effect at the end of the frame, so until then it is still found.
class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };
    virtual Shape shape() const = 0;

    glm::vec2 offset() const { return _offset; }
    /// Centre of the shape in the object's local space (scaled with the object).
    void SetOffset(glm::vec2 offset);
    bool isTrigger() const { return _isTrigger; }
    /// A trigger takes part in queries but never makes contacts.
    void SetIsTrigger(bool trigger);
    const PhysicsMaterial2D& sharedMaterial() const { return _material; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);

    /// The body this collider moves with, or null while it is part of the static world (or not
    /// in the world at all).
    Rigidbody2D* attachedRigidbody() const;
    /// True while the collider is in the physics world.
    bool isInWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnLayerChanged() override;

protected:
    /// Called by subclasses when their geometry changes.
    void GeometryChanged();

private:
    friend class PhysicsWorld;

    // The collider's place in the world. Run-time state: a copy starts detached.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        // A copied component starts unlinked: assigning keeps this link, so self-assignment is moot.
        Link& operator=(const Link&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

        b2Fixture* fixture = nullptr;
        b2Body* staticBody = nullptr;  // own static body while part of the static world
        Rigidbody2D* owner = nullptr;  // the Rigidbody2D whose body holds the fixture
        uint64_t syncedVersion = ~0ull;
        uint64_t ownerVersion = 0;  // the owner's transform version when last placed
        uint64_t serial = 0;        // order of entering the world, to report overlaps stably
        uint64_t queryStamp = 0;    // the last query that looked at it
        size_t index = 0;           // place in the world's list
        size_t bodyIndex = 0;       // place in the owner's list
        // The shape as last placed in the body's frame.
        glm::vec2 placedCenter{0.0f};
        glm::vec2 placedHalfExtents{0.0f};
        float placedAngle = 0.0f;
        float placedRadius = 0.0f;
        bool inWorld = false;
        bool dirty = false;  // owner or shape must be worked out again before the next use
    };
    Link _link;

    glm::vec2 _offset{0.0f};
    bool _isTrigger = false;
    PhysicsMaterial2D _material;
};

}  // namespace engine
