#include "bubbles/BubbleBomb.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IBubbleBoard.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/ShotCourse.h"
#include "bubbles/SourceBubble.h"
#include "platform/core/Engine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"

void BubbleBomb::EnableCollisions(bool val) {
    for (const auto& component : gameObject().components())
        if (auto* collider = dynamic_cast<engine::Collider2D*>(component.get())) collider->SetEnabled(val);
}

void BubbleBomb::PrepareForShoot() {
    _launchHeight = transform().position().y;
    EnableCollisions(true);
}

void BubbleBomb::Start() { OnSpawned.Invoke(*this); }

void BubbleBomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Two touches in one physics step: the first one's blast is all there is.
    if (_exploded) return;
    engine::SceneObject* touched = collision.gameObject;
    if (touched && touched->GetComponent<IGetHitByBubbles>()) {
        if (auto* source = touched->GetComponent<SourceBubble>())
            if (BubbleFormationSource* parent = source->ParentSource()) parent->DestroyParentFormation();
        Explode();
        return;
    }
    OnCollided.Invoke();
    ++_hitCount;
    const auto* circle = GetComponent<engine::CircleCollider2D>();
    const float radius = circle ? circle->radius() : 0.0f;
    const bool usedUp = _launchHeight
                            ? ShotCourse::EndsAtTouch(_hitCount, glm::vec2(transform().position()), collision.normal,
                                                      collision.relativeVelocity, radius, *_launchHeight)
                            : _hitCount >= ShotCourse::TouchesToBurst;
    if (usedUp) {
        Explode();
        RaiseDied();
    }
}

void BubbleBomb::Explode() {
    _exploded = true;
    OnBlastStarted.Invoke();
    const glm::vec3 position = transform().position();
    if (explosionParticlesPrefab)
        engine::Engine::Current().Instantiate(*explosionParticlesPrefab, position,
                                              explosionParticlesPrefab->transform().rotation());

    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(glm::vec2(position), explosionRadius))
        if (auto* bubble = collider->gameObject().GetComponent<Bubble>()) bubble->Pop();

    // The blasted bubbles are still in place until the frame's end, so this pass only takes what
    // hung on nothing before the blast; what the blast cut off goes at the formation's next pass.
    if (IBubbleBoard* board = IBubbleBoard::Current.Get())
        for (BubbleFormation* formation : board->FormationsInPlay())
            if (formation) formation->CollectDisconnectedBubbles();

    // Marked first (it still goes only at the frame's end), so listeners see a bomb used up.
    engine::Destroy(gameObject());
    OnExploded.Invoke();
}
