#pragma once
#include <utility>

#include "platform/events/OwnedEvent.h"

namespace engine {

/// Tests of a listener (the sound, the HUD, the reports) raise an owner's event as the owner would,
/// without playing a level to the moment it happens. Defined here only: game code has no way in.
struct OwnedEventTestAccess {
    template <class Owner, class... Args, class... Given>
    static void Raise(const OwnedEvent<Owner, Args...>& event, Given&&... args) {
        event.Invoke(std::forward<Given>(args)...);
    }
};

}  // namespace engine

namespace testing_support {

/// Raises `event` as its owner would, for a test of what listens to it.
template <class Owner, class... Args, class... Given>
void Raise(const engine::OwnedEvent<Owner, Args...>& event, Given&&... args) {
    engine::OwnedEventTestAccess::Raise(event, std::forward<Given>(args)...);
}

}  // namespace testing_support
