#include "bubbles/BubbleBomb.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IBubbleBoard.h"
#include "bubbles/IGetHitByBubbles.h"
#include "bubbles/SourceBubble.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"

namespace {
constexpr int32_t HITS_TO_EXPLODE = 5;
}

void BubbleBomb::EnableCollisions(bool val) {
    for (const auto& component : gameObject().components())
        if (auto* collider = dynamic_cast<engine::Collider2D*>(component.get())) collider->SetEnabled(val);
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
    if (_hitCount >= HITS_TO_EXPLODE) {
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
