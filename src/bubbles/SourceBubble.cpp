#include "bubbles/SourceBubble.h"

#include "bubbles/BubbleFormationSource.h"

void SourceBubble::TryGetParentSource() {
    if (!parentSource) parentSource = GetComponentInParent<BubbleFormationSource>();
}
