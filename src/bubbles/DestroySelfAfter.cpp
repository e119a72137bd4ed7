/*
 * Schedules, when the component starts, the destruction of its whole object, not just of itself.
 */
#include "bubbles/DestroySelfAfter.h"

#include "platform/core/Engine.h"

void DestroySelfAfter::Start() {
    Invoke([this] { DestroySelf(); }, seconds);
}

void DestroySelfAfter::DestroySelf() { gameObject().engine().Destroy(gameObject()); }
