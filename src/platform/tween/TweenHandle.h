#pragma once
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace engine {

/// How a tween with more than one loop runs each further loop.
enum class LoopType {
    Restart,  ///< from the start value again
    Yoyo,     ///< back and forth
};

/// Names one running tween of the current engine. A handle outlives its tween: once the tween has
/// finished, been killed or lost its target, every call on the handle does nothing and IsActive()
/// is false. Settings made in the frame the tween was started apply from its first step.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : _id(id) {}

    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before the tween starts; its start value is read when the wait is over.
    TweenHandle& SetDelay(float seconds);
    /// `loops` runs in all; -1 loops for ever (until killed or its target goes).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs once, in the step that reaches the end of the last loop. Not called when the tween is
    /// killed (unless killed with complete = true) or its target is destroyed.
    TweenHandle& OnComplete(std::function<void()> callback);
    /// Runs in real time, also while the time scale is 0 (menus over a paused game).
    TweenHandle& SetUnscaled(bool unscaled = true);

    /// Stops the tween where it stands; with complete = true it jumps to its end and reports completion.
    void Kill(bool complete = false);
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    uint64_t id() const { return _id; }

private:
    uint64_t _id = 0;
};

}  // namespace engine
