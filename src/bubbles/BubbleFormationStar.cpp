/*
 * Triggers the star's burst animation and leaves its delayed removal to an added component.
 */
#include "bubbles/BubbleFormationStar.h"

#include "bubbles/DestroySelfAfter.h"
#include "platform/core/SceneObject.h"

void BubbleFormationStar::DestroySelfSequence() {
    _spent = true;
    if (animator) animator->SetTrigger(Explode);
    gameObject().AddComponent<DestroySelfAfter>().seconds = SecondsAfterBurst;
}
