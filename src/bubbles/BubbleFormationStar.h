#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// The star on a formation's source: the decoration that bursts when the source goes.
class BubbleFormationStar : public engine::Behaviour<BubbleFormationStar> {
public:
    static inline const int Explode = engine::Animator::StringToHash("Explode");

    BubbleFormationStar() = default;
    explicit BubbleFormationStar(engine::Ref<engine::Animator> animator) : animator(animator) {}

    engine::Animator* AnimatorCached() const { return animator.Get(); }

    void Awake() override {
        if (!animator) animator = GetComponent<engine::Animator>();
    }

private:
    engine::Ref<engine::Animator> animator;
};
