#pragma once
#include "platform/events/OwnedEvent.h"
#include "platform/render/Color.h"

/// What the shooter can fire: a bubble or a bomb.
class IProjectile {
public:
    /// Raised when a flying projectile is used up by touching things it cannot stick to too often.
    static inline engine::OwnedEvent<IProjectile> OnDied;

    /// Called by the magazine just before the projectile is launched.
    virtual void PrepareForShoot() = 0;
    /// Switches the projectile's collider on or off; waiting projectiles are off.
    virtual void EnableCollisions(bool val) = 0;
    /// The colour of the aim line while this projectile is loaded.
    virtual engine::Color ColorForShooterLine() const = 0;

protected:
    ~IProjectile() = default;
    static void RaiseDied() { OnDied.Invoke(); }
};
