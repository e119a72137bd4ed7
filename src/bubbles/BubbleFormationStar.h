#pragma once
#include <utility>
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// The star on a formation's source: the decoration that bursts when the source goes.
class BubbleFormationStar : public engine::Behaviour<BubbleFormationStar> {
public:
    static inline const int Explode = engine::Animator::StringToHash("Explode");
    /// Seconds a burst star stays before it is removed.
    static constexpr float SecondsAfterBurst = 10.0f;

    BubbleFormationStar() = default;
    explicit BubbleFormationStar(engine::Ref<engine::Animator> animator) : animator(std::move(animator)) {}

    engine::Animator* AnimatorCached() const { return animator.Get(); }

    /// Plays the burst and removes the star 10 s later.
    void DestroySelfSequence();
    /// Burst and set loose from its source: what is left of a cleared formation.
    bool Spent() const { return _spent; }

    void Awake() override {
        if (!animator) animator = GetComponent<engine::Animator>();
    }

private:
    engine::Ref<engine::Animator> animator;
    bool _spent = false;
};
