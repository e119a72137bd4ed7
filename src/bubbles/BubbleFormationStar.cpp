#include "bubbles/BubbleFormationStar.h"

#include "platform/core/SceneObject.h"
#include "bubbles/DestroySelfAfter.h"

void BubbleFormationStar::DestroySelfSequence() {
    if (animator) animator->SetTrigger(Explode);
    gameObject().AddComponent<DestroySelfAfter>().seconds = SecondsAfterBurst;
}
