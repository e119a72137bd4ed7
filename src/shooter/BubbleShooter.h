#pragma once
#include <cstdint>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/events/Connections.h"
#include "platform/events/OwnedEvent.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleMagazine.h"

class IShooterHub;

/// The launcher at the bottom of the screen: aims at the point under the finger while it is held
/// clearly above the shooter, and fires the magazine's front projectile when it lifts. One shot is
/// in flight at a time; the in-flight holder having a child is the one test of that.
class BubbleShooter : public engine::Behaviour<BubbleShooter> {
public:
    enum class ShooterState : int32_t { Idle = 0, Aiming = 1, AimingAbandoned = 2, Locked = 3 };

    static inline engine::OwnedEvent<BubbleShooter> OnProjectileShot;
    static constexpr const char* ProjectilesBeingShotParentName = "ProjectilesBeingShotParent";
    /// Aiming and firing are refused this long after the level scene is loaded.
    static constexpr float WarmUpSeconds = 0.5f;
    /// How far above the shooter the finger must be to aim.
    static constexpr float AimThreshold = 1.0f;

    BubbleShooter() = default;
    explicit BubbleShooter(engine::Ref<BubbleMagazine> bubbleMagazine) : bubbleMagazine(std::move(bubbleMagazine)) {}

    void Initialize(IShooterHub& hub);

    ShooterState State() const { return _state; }
    glm::vec2 AimPoint() const { return _aimPoint; }
    /// From the magazine (not the shooter) towards the aim point; zero when they coincide.
    glm::vec2 AimDirection() const;
    BubbleMagazine* Magazine() const { return bubbleMagazine.Get(); }
    engine::Transform* ProjectilesBeingShotParent() const {
        return _projectilesBeingShotParent ? &_projectilesBeingShotParent->transform() : nullptr;
    }
    bool SomethingIsBeingShot() const;
    /// A projectile is flying and not yet used up (one popped this frame lingers in the holder
    /// until the frame's end, but it is no longer in play).
    bool ProjectileInFlight() const;

    void AimTowards(glm::vec3 worldPoint);
    void AbandonAiming();
    void Shoot();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TemplateChecks;
    void Lock() { _state = ShooterState::Locked; }
    void Unlock() { _state = ShooterState::Idle; }
    bool IsOnScreen() const;
    bool WarmingUp() const;

    engine::Ref<BubbleMagazine> bubbleMagazine;
    ShooterState _state = ShooterState::Idle;
    glm::vec2 _aimPoint{0.0f};
    engine::Ref<IShooterHub> _hub;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::SceneObject> _projectilesBeingShotParent;
    engine::Connections _connections;
};
