#pragma once
#include "platform/core/Ref.h"

class Bubble;
class BubbleFormation;

/// What a flying bubble acts on when it touches it: an attached bubble or a source bubble. An
/// object is "hittable" when it carries one.
class IGetHitByBubbles {
public:
    /// The flying bubble `otherBubble` has touched this thing.
    virtual void WasHitByOtherBubble(Bubble& otherBubble) = 0;
    /// The formation this thing belongs to; null while it belongs to none.
    virtual engine::Ref<BubbleFormation>& FormationAttachedTo() = 0;
    virtual const engine::Ref<BubbleFormation>& FormationAttachedTo() const = 0;

protected:
    ~IGetHitByBubbles() = default;
};
