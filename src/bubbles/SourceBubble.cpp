#include "bubbles/SourceBubble.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormationSource.h"
#include "presentation/BubbleEffects.h"

void SourceBubble::TryGetParentSource() {
    if (!parentSource) parentSource = GetComponentInParent<BubbleFormationSource>();
}

void SourceBubble::WasHitByOtherBubble(Bubble& otherBubble) {
    if (BubbleEffects* effects = otherBubble.Effects()) effects->Explode();
    DestroyFormation();
}

void SourceBubble::DestroyFormation() {
    if (parentSource) parentSource->DestroyParentFormation();
}
