#pragma once
#include <utility>
#include "bubbles/BubbleFormation.h"
#include "bubbles/BubbleFormationSource.h"
#include "bubbles/IGetHitByBubbles.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// What a shot touches when it reaches a formation's source: a round target with its own collider
/// at or below the source object. Its presence is what the connectivity search looks for.
class SourceBubble : public engine::Behaviour<SourceBubble>, public IGetHitByBubbles {
public:
    SourceBubble() = default;
    explicit SourceBubble(engine::Ref<BubbleFormationSource> parentSource) : parentSource(std::move(parentSource)) {}

    /// Set when the formation binds its source bubbles at level start.
    engine::Ref<BubbleFormation>& FormationAttachedTo() override { return _formationAttachedTo; }
    const engine::Ref<BubbleFormation>& FormationAttachedTo() const override { return _formationAttachedTo; }

    BubbleFormationSource* ParentSource() const { return parentSource.Get(); }

    /// A shot never sticks to a source: it pops, and the source takes its whole formation with it.
    void WasHitByOtherBubble(Bubble& otherBubble) override;
    void DestroyFormation();

    void Awake() override { TryGetParentSource(); }

private:
    void TryGetParentSource();

    engine::Ref<BubbleFormationSource> parentSource;
    engine::Ref<BubbleFormation> _formationAttachedTo;
};
