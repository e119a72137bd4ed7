/*
 * Turns aim points into shots through a small state machine: aiming stores a point, and shooting
 * takes the magazine's front projectile, moves it under a holder object and reloads. While that
 * holder has a child, further aiming and firing are refused. A win or a loss locks the shooter,
 * and a successful purchase of extra shots unlocks it.
 */
#include "shooter/BubbleShooter.h"

#include <glm/geometric.hpp>

#include "data/ConfigData.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shooter/IExtraShotsOffer.h"
#include "shooter/IShooterHub.h"

void BubbleShooter::Initialize(IShooterHub& hub) {
    _hub = hub;
    _projectilesBeingShotParent = engine::Engine::Current().CreateObject(ProjectilesBeingShotParentName);
    _camera = engine::Camera::main();
    if (bubbleMagazine) bubbleMagazine->Initialize(hub);
}

void BubbleShooter::Start() {
    if (bubbleMagazine) bubbleMagazine->Reload();
}

void BubbleShooter::OnEnable() {
    _connections += IShooterHub::OnGameWon.Subscribe([this] { Lock(); });
    _connections += IShooterHub::OnGameLost.Subscribe([this] { Lock(); });
    _connections += IExtraShotsOffer::OnBuySucceeded.Subscribe([this] { Unlock(); });
}

void BubbleShooter::OnDisable() { _connections.Clear(); }

glm::vec2 BubbleShooter::AimDirection() const {
    if (!bubbleMagazine) return glm::vec2(0.0f);
    const glm::vec2 d = _aimPoint - glm::vec2(bubbleMagazine->transform().position());
    const float length = glm::length(d);
    // An offset of (3, 4) has length 5 and gives (0.6, 0.8); a near-zero length gives zero instead
    // of a division that could yield NaN.
    return length > 0.00001f ? d / length : glm::vec2(0.0f);
}

bool BubbleShooter::SomethingIsBeingShot() const {
    return _projectilesBeingShotParent && _projectilesBeingShotParent->transform().childCount() > 0;
}

bool BubbleShooter::ProjectileInFlight() const {
    if (!_projectilesBeingShotParent) return false;
    const engine::Transform& holder = _projectilesBeingShotParent->transform();
    for (int i = 0; i < holder.childCount(); ++i)
        if (!holder.GetChild(i)->gameObject().IsPendingDestroy()) return true;
    return false;
}

bool BubbleShooter::WarmingUp() const { return engine::Time::timeSinceLevelLoad() < WarmUpSeconds; }

void BubbleShooter::AimTowards(glm::vec3 worldPoint) {
    if (SomethingIsBeingShot() || _state == ShooterState::Locked || WarmingUp()) return;
    _state = ShooterState::Aiming;
    _aimPoint = glm::vec2(worldPoint);
}

void BubbleShooter::AbandonAiming() {
    // Without this test, a low drag after the game has ended would replace Locked with
    // AimingAbandoned, and AimTowards would accept aims again.
    if (_state == ShooterState::Locked) return;
    // A unit direction kept as a point; nothing aims with it outside Aiming.
    _aimPoint = glm::vec2(transform().up());
    _state = ShooterState::AimingAbandoned;
}

void BubbleShooter::Shoot() {
    // Only Aiming may fire, so a release after an abandoned aim does nothing, and each shot needs
    // a fresh AimTowards.
    if (SomethingIsBeingShot() || _state != ShooterState::Aiming || !IsOnScreen() || WarmingUp()) return;
    if (!bubbleMagazine || !_hub) return;  // a shooter never initialised has nothing to fire
    engine::Transform* shot = bubbleMagazine->Shoot(AimDirection(), _hub->Config().BubbleShootForce());
    if (!shot) return;
    // From here the holder has a child, which is what makes SomethingIsBeingShot() true.
    shot->SetParent(ProjectilesBeingShotParent(), true);
    bubbleMagazine->Reload();
    _state = ShooterState::Idle;
    OnProjectileShot.Invoke();
}

bool BubbleShooter::IsOnScreen() const {
    if (!_camera) return false;
    const glm::vec3 viewport = _camera->WorldToViewportPoint(transform().position());
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}
