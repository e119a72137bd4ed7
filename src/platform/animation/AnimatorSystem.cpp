#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Engine& engine) : _engine(engine) {
    // Hooks of a stage run in the order they were added: make sure the tweens step first.
    engine.Service<TweenSystem>();
    _hook = engine.AddHook(FrameStage::Animate, [this] { Step(); });
}

AnimatorSystem::~AnimatorSystem() { _engine.RemoveHook(_hook); }

void AnimatorSystem::Add(Animator& animator) { _animators.emplace_back(animator); }

bool AnimatorSystem::AnyEnding(bool scaledRuns) const {
    for (const Ref<Animator>& ref : _animators) {
        const Animator* animator = ref.Get();
        if (!animator || !animator->isActiveAndEnabled() || animator->IsPendingDestroy()) continue;
        if ((scaledRuns || animator->unscaledTime) && animator->playingToEnd()) return true;
    }
    return false;
}

void AnimatorSystem::Step() {
    const TimeState& time = _engine.time();
    // Listed animators stay listed until destroyed; disabled ones are skipped.
    // Animators enabled meanwhile (by an animation's side effects) wait for the next frame.
    const size_t count = _animators.size();
    bool gone = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = _animators[i].Get();
        if (!animator) {
            gone = true;
            continue;
        }
        if (!animator->isActiveAndEnabled() || animator->IsPendingDestroy()) continue;
        animator->Advance(animator->unscaledTime ? time.unscaledDeltaTime : time.deltaTime, time.frameCount);
    }
    if (gone) std::erase_if(_animators, [](const Ref<Animator>& ref) { return !ref; });
}

}  // namespace engine
