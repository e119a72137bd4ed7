/*
 * Pops a shot that touches a source, then has the parent source destroy its formation; without a
 * parent only the shot pops.
 */
#include "bubbles/SourceBubble.h"

#include "bubbles/Bubble.h"
#include "bubbles/BubbleFormationSource.h"

void SourceBubble::TryGetParentSource() {
    // A parent given to the constructor is kept.
    if (!parentSource) parentSource = GetComponentInParent<BubbleFormationSource>();
}

void SourceBubble::WasHitByOtherBubble(Bubble& otherBubble) {
    otherBubble.Pop();
    DestroyFormation();
}

void SourceBubble::DestroyFormation() {
    if (parentSource) parentSource->DestroyParentFormation();
}
