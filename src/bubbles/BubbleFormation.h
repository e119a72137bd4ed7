#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/coroutine/Coroutine.h"
#include "platform/events/Event.h"
#include "platform/events/OwnedEvent.h"
#include "platform/physics/Rigidbody2D.h"

class Bubble;
class BubbleFormationSource;
class ConfigData;
class IBubbleBoard;
class SourceBubble;

/// One cluster of bubbles hanging on its source. Its attached bubbles are its children, with no
/// bodies of their own: their colliders belong to the formation's body and move with it. It takes
/// in the bubbles that stick to it, pops same-coloured groups in timed chain reactions, collects
/// the bubbles cut off from the source, and goes entirely when its source is destroyed.
class BubbleFormation : public engine::Behaviour<BubbleFormation> {
public:
    /// 0.1 s after a chain reaction's last step (never for one cut short by the formation's end).
    static inline engine::OwnedEvent<BubbleFormation> OnChainReactionFinished;
    /// Once, when the formation is destroyed while the level is being played.
    static inline engine::OwnedEvent<BubbleFormation> OnSourceDestroyed;
    /// For every bubble the formation pops as collected.
    static inline engine::OwnedEvent<BubbleFormation> OnBubbleCollected;
    /// A shot's same-coloured group was too small to pop.
    static inline engine::OwnedEvent<BubbleFormation> OnBubbleStuck;

    /// Seconds the entry turn from upside down to upright takes at level start.
    static constexpr float EntryRotationSeconds = 2.5f;
    /// Time from a chain reaction's last step to OnChainReactionFinished.
    static constexpr float ChainReactionFinishDelay = 0.1f;

    /// Remembers the level's board and attaches the bubbles placed in the template.
    void Initialize(IBubbleBoard& board);
    /// Takes a bubble in: no body of its own (gone at the end of the frame), a child of the
    /// formation keeping its world pose, on the attached layer.
    void AttachBubble(Bubble& bubble);
    /// Starts the chain reaction of a bubble that has just stuck; its first step (finding the
    /// group and, when it is big enough, popping `startingBubble`) runs before this returns.
    void CheckForChainReaction(Bubble& startingBubble);
    /// Pops, all in this frame, every bubble no longer linked to a source; they show falling away.
    void CollectDisconnectedBubbles();
    /// The source went: every remaining bubble pops as collected and the formation is destroyed
    /// at the end of the frame.
    void DestroySelfSequence();

    /// Every Bubble on the formation and its active descendants, in hierarchy order; a bubble
    /// popped this frame is still among them until the end of the frame.
    std::vector<Bubble*> RemainingBubbles() const;
    BubbleFormationSource* Source() const;
    /// Destroyed this frame and not yet announced: until its OnSourceDestroyed at the frame's end
    /// (which pays the source and settles the phase) the level's outcome is not known.
    bool GoingThisFrame() const { return gameObject().IsPendingDestroy() && !_announced; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr int PhysicsLayerAfterAttach = 8;

    void InitializeBubbles();
    std::vector<SourceBubble*> SourceBubbles() const;
    engine::Coroutine Co_ChainReaction(engine::Ref<Bubble> startingBubble);
    /// Pops `bubble` as collected (falling away when it was `cutOff`); one that is gone, or
    /// already popped this frame, is left alone.
    void CollectBubble(Bubble* bubble, bool cutOff = false);
    /// The body's mass centre stays at the formation's origin however many bubbles it holds: set
    /// once, the body keeps it as bubbles attach and pop.
    void KeepInPlace();
    const ConfigData& Config() const;

    engine::Ref<IBubbleBoard> _board;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    bool _announced = false;
};
