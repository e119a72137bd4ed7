#pragma once
#include "platform/core/Component.h"

/// Shown when a level is lost and the player cannot (or did not) buy more shots. The stored
/// progress is unchanged, so its button plays the same level again.
class FailScreen : public engine::Behaviour<FailScreen> {
public:
    void TryAgainPressed();
};
