#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Bubble;

/// Carried by a flying bubble: its first touch of something hittable acts on that thing, and then
/// the destroyer removes itself, so a flight acts on one hittable thing only.
class BubbleSameColorDestroyer : public engine::Behaviour<BubbleSameColorDestroyer> {
public:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::Ref<Bubble> _bubble;
};
