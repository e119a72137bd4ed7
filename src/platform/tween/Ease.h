#pragma once

namespace engine {

/// Easing curves for tweens and animation keys. OutQuad is the tweens' default.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

/// The eased progress for t in [0, 1] (clamped): 0 at 0, 1 at 1, pure and stateless.
/// Back and elastic curves overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
