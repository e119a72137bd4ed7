#pragma once
#include <cstddef>
#include <utility>

#include "platform/events/Connection.h"
#include "platform/events/Event.h"

namespace engine {

/// The one way in besides the owner: tests of a listener raise an owner's event through it, as the
/// owner would. Only tests/support defines it; the build's layer check fails if src/ does.
struct OwnedEventTestAccess;

/// A class-wide event only its owner raises. Anyone subscribes through the public sink; Invoke is
/// private, open to `Owner` alone, so no other class can announce what the owner did:
///
///     class Bubble {
///     public:
///         static inline engine::OwnedEvent<Bubble> OnPopped;   // Bubble::OnPopped.Subscribe(...)
///     };
///
/// An interface that declares an event for its implementers to raise gives them a protected
/// static function that raises it. Dispatch is the Event's: handlers in subscription order, a
/// handler removed during a dispatch not called later in it, one added first called by the next.
template <class Owner, class... Args>
class OwnedEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    OwnedEvent() = default;
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;

    Connection Subscribe(Handler handler) { return _event.Subscribe(std::move(handler)); }
    size_t SubscriberCount() const { return _event.SubscriberCount(); }

private:
    friend Owner;
    friend struct OwnedEventTestAccess;
    void Invoke(Args... args) const { _event.Invoke(args...); }

    Event<Args...> _event;
};

}  // namespace engine
