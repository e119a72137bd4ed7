#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace engine {

class Engine;
class Component;
class SceneObject;

/// The running tweens of one engine (an engine service). Stepped in the animation stage of every
/// frame, before the animators, with the scaled frame time (real time for unscaled tweens), in the
/// order the tweens were started. A tween started during a frame takes its first step in the next.
/// Each tween belongs to its target object (and, when it has one, a target component): once the
/// target is destroyed the tween is dropped without a further step or callback. Deactivating the
/// target does not pause its tweens (a phase slides on while hidden); kill them for that.
class TweenSystem {
public:
    /// Called once, when the tween starts (after its delay): reads the start value and returns the
    /// setter for eased progress (0 at the start value, 1 at the end value; may overshoot).
    using Begin = std::function<std::function<void(float)>()>;

    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenHandle Start(SceneObject& target, Component* targetComponent, float duration, Begin begin);
    /// Kills every tween on `target` (not on its children).
    int KillTweensOf(const SceneObject& target, bool complete = false);
    size_t ActiveCount() const;
    /// A live tween that will end (not one looping for ever) is waiting or running; with
    /// `scaledRuns` false (game time stands still) only unscaled ones count, the others cannot move.
    bool AnyEnding(bool scaledRuns = true) const;

private:
    friend class TweenHandle;
    struct Data {
        uint64_t id = 0;
        Ref<SceneObject> target;
        Ref<Component> component;
        bool hasComponent = false;
        Begin begin;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        float duration = 0.0f;
        float delay = 0.0f;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        double elapsed = 0.0;
        uint64_t startFrame = 0;
        bool started = false;
        bool dead = false;
    };
    Data* Find(uint64_t id);
    bool TargetAlive(const Data& data) const;
    void Step();
    /// Applies the pose for `elapsed`; true once the last loop has ended.
    bool Advance(Data& data);
    void Finish(Data& data);
    void Compact();

    Engine& _engine;
    int _hook = 0;
    uint64_t _nextId = 1;
    std::vector<std::unique_ptr<Data>> _tweens;  // start order
    std::unordered_map<uint64_t, Data*> _byId;
    int _stepping = 0;
};

}  // namespace engine
