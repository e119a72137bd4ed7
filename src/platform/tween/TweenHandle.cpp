/*
 * Carries each call on a handle to the tween with its id in the current engine's TweenSystem. The
 * id is looked up on each call instead of keeping a pointer, so a handle kept after its tween has
 * gone finds nothing and the call has no effect.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

// Handles reach the tweens of the running engine; a stale handle does nothing.

namespace {
template <class Fn>
void WithTween(Fn&& fn) {
    if (!Engine::HasCurrent()) return;
    TweenSystem* system = Engine::Current().FindService<TweenSystem>();
    if (system) fn(*system);
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    WithTween([&](TweenSystem& s) {
        if (auto* d = s.Find(_id)) d->ease = ease;
    });
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    WithTween([&](TweenSystem& s) {
        if (auto* d = s.Find(_id)) d->delay = std::max(0.0f, seconds);
    });
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    WithTween([&](TweenSystem& s) {
        if (auto* d = s.Find(_id)) {
            // Negative counts become -1, the mark for endless, and 0 becomes 1, so -5 loops for
            // ever and 0 runs once.
            d->loops = loops < 0 ? -1 : std::max(1, loops);
            d->loopType = type;
        }
    });
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    WithTween([&](TweenSystem& s) {
        // One callback is held; a second call replaces the first.
        if (auto* d = s.Find(_id)) d->onComplete = std::move(callback);
    });
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    WithTween([&](TweenSystem& s) {
        if (auto* d = s.Find(_id)) d->unscaled = unscaled;
    });
    return *this;
}

void TweenHandle::Kill(bool complete) {
    WithTween([&](TweenSystem& s) {
        if (auto* d = s.Find(_id)) {
            if (complete)
                s.Finish(*d);
            else
                d->dead = true;
            // d must not be used after this: outside a step, Compact frees the killed tween at
            // once.
            s.Compact();
        }
    });
}

bool TweenHandle::IsActive() const {
    bool active = false;
    WithTween([&](TweenSystem& s) { active = s.Find(_id) != nullptr; });
    return active;
}

}  // namespace engine
