#include "bubbles/BubbleFormationSource.h"

#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationStar.h"

void BubbleFormationSource::TryGetParentFormation() {
    if (!_parentFormation) _parentFormation = GetComponentInParent<BubbleFormation>();
    if (!star) star = GetComponentInChildren<BubbleFormationStar>();
}
