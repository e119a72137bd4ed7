#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Selectable.h"

/// A UI layer that takes every press beginning on it and does nothing with it: laid under an
/// overlay's controls, it keeps the presses that miss them from the paused field behind (the
/// shooter's aim, the swap control). It shows nothing of its own.
class TouchBlocker : public engine::Behaviour<TouchBlocker, engine::Selectable> {
public:
    void OnPointerPress(glm::vec2) override {}
    void OnPointerMove(glm::vec2, bool) override {}
    void OnPointerRelease(glm::vec2, bool) override {}
};
