/*
 * Owns the tweens and moves them on once a frame from an engine hook. Step adds the frame time,
 * Advance turns the elapsed time into eased progress, and the tween's own closure writes the
 * value. Ended tweens are first marked dead; Compact later removes them from the list and the id
 * map together.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : _engine(engine) {
    _hook = engine.AddHook(FrameStage::Animate, [this] { Step(); });
}

// The hook captures this, so it must go before the object does.
TweenSystem::~TweenSystem() { _engine.RemoveHook(_hook); }

TweenHandle TweenSystem::Start(SceneObject& target, Component* targetComponent, float duration, Begin begin) {
    auto data = std::make_unique<Data>();
    data->id = _nextId++;
    data->target = Ref<SceneObject>(target);
    data->component = Ref<Component>(targetComponent);
    // Tells a tween that never had a component from one whose component is gone; both have an
    // empty Ref.
    data->hasComponent = targetComponent != nullptr;
    data->begin = std::move(begin);
    data->duration = std::max(0.0f, duration);
    data->startFrame = _engine.time().frameCount;
    _byId[data->id] = data.get();
    const TweenHandle handle(data->id);
    _tweens.push_back(std::move(data));
    return handle;
}

TweenSystem::Data* TweenSystem::Find(uint64_t id) {
    auto it = _byId.find(id);
    // A dead tween can stay in the map until Compact, so being found there is not enough.
    if (it == _byId.end() || it->second->dead || !TargetAlive(*it->second)) return nullptr;
    return it->second;
}

bool TweenSystem::TargetAlive(const Data& data) const { return data.target && (!data.hasComponent || data.component); }

int TweenSystem::KillTweensOf(const SceneObject& target, bool complete) {
    int killed = 0;
    // Tweens started by completion callbacks meanwhile are new: they stay.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Data& data = *_tweens[i];
        if (data.dead || data.target.Get() != &target) continue;
        if (complete && TargetAlive(data)) {
            Finish(data);
        }
        data.dead = true;
        ++killed;
    }
    Compact();
    return killed;
}

bool TweenSystem::AnyEnding(bool scaledRuns) const {
    for (const auto& data : _tweens)
        if (!data->dead && data->loops >= 0 && (scaledRuns || data->unscaled) && TargetAlive(*data)) return true;
    return false;
}

size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& data : _tweens) n += (!data->dead && TargetAlive(*data)) ? 1 : 0;
    return n;
}

void TweenSystem::Step() {
    const TimeState& time = _engine.time();
    // While this is above 0, Compact returns at once, so a callback that kills tweens does not
    // shift the list or free the Data in use.
    ++_stepping;
    // Tweens started by a completion callback wait for the next frame (their start frame is this one).
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        Data& data = *_tweens[i];
        if (data.dead) continue;
        if (!TargetAlive(data)) {
            data.dead = true;  // dropped silently: no step, no callback
            continue;
        }
        if (data.startFrame >= time.frameCount) continue;
        data.elapsed += data.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (Advance(data)) {
            // Marked dead before the callback, so the tween's handle is already inactive inside
            // it.
            data.dead = true;
            if (data.onComplete) {
                auto callback = std::move(data.onComplete);
                callback();
            }
        }
    }
    --_stepping;
    Compact();
}

bool TweenSystem::Advance(Data& data) {
    if (data.elapsed < data.delay) return false;
    if (!data.started) {
        data.started = true;
        data.apply = data.begin ? data.begin() : nullptr;
    }
    const double local = data.elapsed - data.delay;
    bool done = false;
    float progress;
    // Also avoids dividing by zero; the tween ends in its first step after the delay, whatever its
    // loops.
    if (data.duration <= 0.0f) {
        done = true;
        progress = 1.0f;
    } else {
        const double cycles = local / data.duration;
        if (data.loops >= 0 && cycles >= std::max(1, data.loops)) {
            done = true;
            // An even number of Yoyo runs ends where it began: out, then back.
            const bool backAtStart = data.loopType == LoopType::Yoyo && std::max(1, data.loops) % 2 == 0;
            progress = backAtStart ? 0.0f : 1.0f;
        } else {
            // With a duration of 2, 2.5 seconds are 1.25 cycles: one whole loop and 0.25 of the
            // next. Yoyo runs every second loop backwards, which makes it 0.75.
            const double whole = std::floor(cycles);
            progress = static_cast<float>(cycles - whole);
            if (data.loopType == LoopType::Yoyo && static_cast<int64_t>(whole) % 2 == 1) progress = 1.0f - progress;
        }
    }
    if (data.apply) data.apply(EaseValue(data.ease, progress));
    return done;
}

void TweenSystem::Finish(Data& data) {
    // A tween finished during its delay has not read its start value yet; without this it would
    // have no setter to reach its end with.
    if (!data.started) {
        data.started = true;
        data.apply = data.begin ? data.begin() : nullptr;
    }
    const bool backAtStart = data.loopType == LoopType::Yoyo && data.loops > 0 && data.loops % 2 == 0;
    if (data.apply) data.apply(backAtStart ? 0.0f : 1.0f);
    data.dead = true;
    if (data.onComplete) {
        auto callback = std::move(data.onComplete);
        callback();
    }
}

void TweenSystem::Compact() {
    if (_stepping > 0) return;
    std::erase_if(_tweens, [this](const std::unique_ptr<Data>& data) {
        if (!data->dead && TargetAlive(*data)) return false;
        // Erased here, before the list frees the Data the map points to.
        _byId.erase(data->id);
        return true;
    });
}

}  // namespace engine
