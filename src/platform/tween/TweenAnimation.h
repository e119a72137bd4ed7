#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace engine {

/// A tween set up on a template and played later: by Tween::PlayAll on the object or an
/// ancestor, by Play(), or each time it is enabled with `playOnEnable`. It belongs to this
/// component: disabling or destroying it kills the tween where it stands.
class TweenAnimation : public Behaviour<TweenAnimation> {
public:
    enum class Kind {
        Move,         ///< world position
        LocalMove,    ///< local position
        Rotate,       ///< world Euler degrees, the short way round
        LocalRotate,  ///< local Euler degrees, the short way round
        Scale,        ///< local scale
        Fade,         ///< alpha of every Tintable on the target and below it
    };

    Kind kind = Kind::Scale;
    /// The object moved; unset means this component's own object.
    Ref<SceneObject> target;
    /// With `useFrom`, the value jumps to `from` when played; otherwise it starts where it stands.
    bool useFrom = false;
    glm::vec3 from{0.0f};
    /// The end value, or with `relative` the change from the start value ("by").
    glm::vec3 to{1.0f};
    bool relative = false;
    /// Alphas for Kind::Fade, in place of from/to.
    float fromAlpha = 0.0f;
    float toAlpha = 1.0f;
    float duration = 1.0f;  ///< seconds per loop
    float delay = 0.0f;     ///< seconds before the start
    Ease ease = Ease::OutQuad;
    int loops = 1;  ///< -1: for ever
    LoopType loopType = LoopType::Restart;
    bool playOnEnable = false;
    bool unscaledTime = false;

    /// Starts (or restarts) the tween.
    void Play();
    void Kill();
    bool isPlaying() const { return _tween.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    TweenHandle _tween;
};

}  // namespace engine
