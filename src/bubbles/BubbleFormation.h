#pragma once
#include <vector>

#include "game/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Event.h"
#include "platform/physics/Rigidbody2D.h"

class Bubble;
class BubbleFormationSource;
class SourceBubble;

/// One cluster of bubbles hanging on its source. Its attached bubbles are its children, with no
/// bodies of their own: their colliders belong to the formation's body and move with it.
class BubbleFormation : public engine::Behaviour<BubbleFormation> {
public:
    static inline engine::Event<> OnChainReactionFinished;
    static inline engine::Event<> OnSourceDestroyed;
    static inline engine::Event<> OnBubbleCollected;
    static inline engine::Event<> OnBubbleStuck;

    /// Seconds the entry turn from upside down to upright takes at level start.
    static constexpr float EntryRotationSeconds = 2.5f;

    /// Remembers the level's manager and attaches the bubbles placed in the template.
    void Initialize(GameManager& manager);
    /// Takes a bubble in: no body of its own, a child of the formation, on the attached layer.
    void AttachBubble(Bubble& bubble);

    /// Every Bubble on the formation and its active descendants, in hierarchy order; a bubble
    /// popped this frame is still among them until the end of the frame.
    std::vector<Bubble*> RemainingBubbles() const;
    BubbleFormationSource* Source() const;

    void Awake() override;
    void Start() override;
    void Update() override { KeepInPlace(); }

private:
    static constexpr int PhysicsLayerAfterAttach = 8;

    void InitializeBubbles();
    std::vector<SourceBubble*> SourceBubbles() const;
    /// The body's mass centre stays at the formation's origin however many bubbles it holds.
    void KeepInPlace();

    engine::Ref<GameManager> _manager;
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
};
