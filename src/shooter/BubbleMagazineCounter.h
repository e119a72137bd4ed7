/*
 * Declares a listener that pushes the shot count into a text and an animator. Either may be passed
 * in; waking looks up the ones left empty. A part still missing after that is skipped, and the
 * other keeps working.
 */
#pragma once
#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Connections.h"
#include "platform/ui/Text.h"

/// Shows the shots left and gives a little "Boop" each time the count is written.
class BubbleMagazineCounter : public engine::Behaviour<BubbleMagazineCounter> {
public:
    static const int32_t Boop;

    BubbleMagazineCounter() = default;
    BubbleMagazineCounter(engine::Ref<engine::Text> text, engine::Ref<engine::Animator> animator)
        : text(text), animator(animator) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateText(uint32_t newCount);

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Animator> animator;
    engine::Connections _connections;
};
