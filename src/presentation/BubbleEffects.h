#pragma once
#include <glm/vec3.hpp>

#include "bubbles/Bubble.h"
#include "bubbles/IBubbleEffects.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/coroutine/Coroutine.h"
#include "platform/events/Event.h"
#include "presentation/BubbleLiquid.h"
#include "presentation/BubbleSymbolView.h"

class BubbleData;

/// A bubble's visible moments: the slide into its slot, the pop, the fall-away and the liquid
/// settling when the bubble is made.
class BubbleEffects : public engine::Behaviour<BubbleEffects>, public IBubbleEffects {
public:
    static inline const int s_Disconnect = engine::Animator::StringToHash("Disconnect");
    static inline const int s_Attach = engine::Animator::StringToHash("Attach");

    /// The bubble's animations; they get the "Attach" and "Disconnect" triggers.
    engine::Ref<engine::Animator> animator;
    /// The child holding the visuals. Only it moves and squashes: the bubble's own object keeps its
    /// slot and its scale.
    engine::Ref<engine::SceneObject> container;

    /// Places the visuals at `startPos` (where the bubble touched) and eases them into the slot.
    void AttachToFormation(glm::vec3 startPos) override;
    /// The splatter decal and the colour's burst particles where the bubble pops.
    void ShowPop() override;
    /// Hands the visuals over to a FallingBubble of their own, which outlives the bubble and
    /// bursts them a moment later; without visuals it pops in place.
    void ShowFall() override;
    /// The decal and the burst particles of `data`'s colour at `at`.
    static void ShowBurst(engine::Engine& engine, const BubbleData& data, glm::vec3 at);
    /// The colour's symbol on the bubble (shown while symbols are switched on).
    void ShowColor(const BubbleData& data) override;
    /// Lets the bubble fall out of play.
    void Disconnect();
    /// Fills the liquid to the brim, holds it there for 0.2 to 0.5 s of game time, then lets it
    /// drain at 1 a second to where it was. Started by the component before its first frame.
    engine::Coroutine Co_FillLiquid();

    void Awake() override;
    void Start() override;

private:
    /// Eases the container's local position to the origin, one step now and one a frame after.
    engine::Coroutine Co_CenterContainer();

    engine::Ref<Bubble> _bubble;
    engine::Ref<BubbleLiquid> _liquid;
    engine::Ref<BubbleSymbolView> _symbol;
};
