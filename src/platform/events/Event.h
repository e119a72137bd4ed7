#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/Connection.h"

namespace engine {

/// A multicast event. Handlers run synchronously in subscription order. A handler removed during a
/// dispatch is not called later in that dispatch; one added during a dispatch is first called by
/// the next one. Raising an event without subscribers does nothing.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        _state->slots.push_back(slot);
        std::weak_ptr<State> weakState = _state;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakState, weakSlot] {
            auto state = weakState.lock();
            auto slot = weakSlot.lock();
            if (!state || !slot) return;
            slot->connected = false;
            state->Compact();
        });
    }

    void Invoke(Args... args) const {
        State& state = *_state;
        // Keep the state alive even if the last handler's owner goes away during the dispatch.
        auto keepAlive = _state;
        ++state.dispatching;
        struct Guard {
            State& s;
            ~Guard() {
                --s.dispatching;
                s.Compact();
            }
        } guard{state};
        const size_t count = state.slots.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy the slot pointer: a handler may subscribe and grow the vector.
            std::shared_ptr<Slot> slot = state.slots[i];
            if (slot->connected) slot->handler(args...);
        }
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& slot : _state->slots) n += slot->connected ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        Handler handler;
        bool connected;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int dispatching = 0;
        void Compact() {
            if (dispatching > 0) return;
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
