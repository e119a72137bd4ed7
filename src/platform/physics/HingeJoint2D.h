#pragma once
#include <cstdint>

#include "platform/core/Component.h"

class b2Joint;

namespace engine {

class Rigidbody2D;

/// Pins the Rigidbody2D on the same object to the world at the body's origin, where the object
/// stands: the body turns freely about that point (no motor, no limits) and cannot leave it. Hits
/// swing it, its angular drag settles it, MoveRotation turns it.
///
/// The pin follows the object when code moves it (or one of its parents): the body is teleported
/// there as usual and pinned again at its new place, keeping its angular velocity, so it never
/// springs back to the old point. Moving the object by physics (velocity, MovePosition) does not
/// move the pin.
///
/// The pin holds while both this component and the body are enabled on an active object,
/// whichever was added or enabled first; it is taken away when either goes and made again when
/// both are back. Set the body's centre of mass to its origin to make it turn about the pin.
class HingeJoint2D : public Behaviour<HingeJoint2D> {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Run-time state: a copy starts unpinned and gets its own joint once it is enabled.
    struct Link {
        Link() = default;
        Link(const Link&) {}
        // A copied component starts unlinked: assigning keeps this link, so self-assignment is moot.
        Link& operator=(const Link&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

        b2Joint* joint = nullptr;
        Rigidbody2D* body = nullptr;  // the body the joint holds, while it does
        uint64_t teleports = 0;       // that body's teleport count when it was pinned
        bool inWorld = false;
    };
    Link _link;
};

}  // namespace engine
