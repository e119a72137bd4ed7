#pragma once
#include <optional>

#include "bubbles/IProjectile.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/events/OwnedEvent.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Color.h"

/// The other projectile: it never sticks. It bursts on its first touch of anything a bubble could
/// stick to (taking a source's whole formation first), or when ShotCourse says its flight is used
/// up (its fifth touch of a wall, a rebound into open space), and pops every bubble within its
/// blast radius.
class BubbleBomb : public engine::Behaviour<BubbleBomb>, public IProjectile {
public:
    /// Every touch of something not hittable, before it is counted.
    static inline engine::OwnedEvent<BubbleBomb> OnCollided;
    /// At the start of every blast, before it pops anything (the bang is heard first).
    static inline engine::OwnedEvent<BubbleBomb> OnBlastStarted;
    /// At the end of every blast, just before the bomb goes.
    static inline engine::OwnedEvent<BubbleBomb> OnExploded;
    /// Before the bomb's first frame: as soon as the magazine has made it, long before it flies.
    static inline engine::OwnedEvent<BubbleBomb, BubbleBomb&> OnSpawned;

    /// What the template sets.
    struct Settings {
        float explosionRadius = 1.5f;
        engine::Color colorForShooterLine{0.5f, 0.5f, 0.5f, 1.0f};
        engine::Ref<engine::SceneObject> explosionParticlesPrefab;
    };

    BubbleBomb() = default;
    explicit BubbleBomb(const Settings& settings)
        : explosionRadius(settings.explosionRadius),
          colorForShooterLine(settings.colorForShooterLine),
          explosionParticlesPrefab(settings.explosionParticlesPrefab) {}

    float ExplosionRadius() const { return explosionRadius; }
    engine::Color ColorForShooterLine() const override { return colorForShooterLine; }
    /// Arms the bomb for flight from where it stands.
    void PrepareForShoot() override;
    /// Every 2D collider on the bomb's own object, whatever its shape.
    void EnableCollisions(bool val) override;

    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Explode();

    float explosionRadius = 1.5f;
    engine::Color colorForShooterLine{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::SceneObject> explosionParticlesPrefab;
    int32_t _hitCount = 0;
    bool _exploded = false;
    std::optional<float> _launchHeight;  // world y it was fired from; none until armed
};
