/*
 * Finds the formation and star around a source and, when the source is destroyed, frees the star
 * before taking the formation down.
 */
#include "bubbles/BubbleFormationSource.h"

#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationStar.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

void BubbleFormationSource::TryGetParentFormation() {
    if (!_parentFormation) _parentFormation = GetComponentInParent<BubbleFormation>();
    // A star given at construction is kept.
    if (!star) star = GetComponentInChildren<BubbleFormationStar>();
}

void BubbleFormationSource::DestroyParentFormation() {
    if (engine::SceneObject* particles = destroyParticlesPrefab.Get())
        engine::Instantiate(*particles, transform().position(), particles->transform().rotation());
    if (star) {
        // The star outlives the formation: it bursts where it stood and goes on its own.
        star->transform().SetParent(nullptr, true);
        star->DestroySelfSequence();
    }
    if (_parentFormation) _parentFormation->DestroySelfSequence();
    // Matters when no parent formation was found; otherwise the source goes with the formation
    // above it.
    engine::Destroy(gameObject());
}
