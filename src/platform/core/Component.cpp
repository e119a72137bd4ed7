/*
 * Forwards a component's requests to the engine of its object, naming the component as owner of
 * its timers so they can be stopped together. Apart from SetEnabled, these calls need an attached
 * component.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    // Before attachment only the flag is stored; Engine::RefreshEnabledState reads it later.
    if (_gameObject)
        _gameObject->engine().SetEnabled(*this, enabled);
    else
        _enabled = enabled;
}

ScheduledId Component::StartCoroutine(Coroutine coroutine) {
    return _gameObject->engine().StartCoroutine(*this, std::move(coroutine));
}

void Component::StopCoroutine(ScheduledId id) { _gameObject->engine().scheduler().Stop(id); }

void Component::StopAllCoroutines() {
    _gameObject->engine().scheduler().StopOwnedBy(*this, Scheduler::What::Coroutines);
}

ScheduledId Component::Invoke(std::function<void()> fn, float seconds) {
    return _gameObject->engine().Invoke(this, std::move(fn), seconds);
}

void Component::CancelInvoke() { _gameObject->engine().scheduler().StopOwnedBy(*this, Scheduler::What::Invokes); }

}  // namespace engine
