#pragma once
#include "platform/core/Component.h"

/// Removes its object `seconds` of game time after the component's first frame (not after it was
/// made); the wait stands still while the game is paused.
class DestroySelfAfter : public engine::Behaviour<DestroySelfAfter> {
public:
    float seconds = 3.0f;

    void Start() override;
    void DestroySelf();
};
