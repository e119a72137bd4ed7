#include "presentation/ComboCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace {
// With no combo in the game there is nothing to fill toward.
constexpr float TARGET_FILL = 0.0f;
}  // namespace

void ComboCanvas::Update() {
    const float step = std::clamp(lerpSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    for (engine::Image* frame : {frameLeft.Get(), frameRight.Get()})
        if (frame) frame->fillAmount = std::lerp(frame->fillAmount, TARGET_FILL, step);
}
