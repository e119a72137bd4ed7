#pragma once
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Animator;
class Engine;

/// Advances the enabled animators of one engine (an engine service), in the animation stage right
/// after the tweens, in the order they were first enabled.
class AnimatorSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Add(Animator& animator);
    /// An enabled animator plays a clip that ends and has not reached its end (see
    /// Animator::playingToEnd); with `scaledRuns` false only unscaled animators count.
    bool AnyEnding(bool scaledRuns = true) const;

private:
    void Step();

    Engine& _engine;
    int _hook = 0;
    std::vector<Ref<Animator>> _animators;
};

}  // namespace engine
