#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/coroutine/Coroutine.h"

namespace engine {

/// Coroutines, delayed calls and delayed destructions of one engine, in scaled game time. Each
/// entry belongs to a component (or to the engine) and is run in the frame's timer step; an entry
/// whose owner is gone, marked for destruction, inactive or stopped never runs again.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    /// Runs the coroutine up to its first suspension now; keeps it if it did not finish.
    ScheduledId Start(Component& owner, Coroutine coroutine, double now, uint64_t frame);
    ScheduledId Invoke(Component* owner, std::function<void()> fn, float seconds, double now, uint64_t frame);
    void Stop(ScheduledId id);
    enum class What { Coroutines, Invokes, All };
    void StopOwnedBy(const Component& owner, What what = What::All);
    /// Stops everything owned by any of `owners`, in one pass (a whole formation going at once).
    void StopOwnedByAny(const std::unordered_set<const Component*>& owners);

    /// Runs what is due at scaled time `now` in frame `frame`, earliest due first, then ties in
    /// the order they were scheduled. Entries scheduled during this call wait for a later frame.
    void RunDue(double now, uint64_t frame);
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        uint64_t id = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;  // null: owned by the engine; never dereferenced
        Coroutine::Handle coroutine;          // or a delayed call:
        std::function<void()> call;
        double due = 0.0;
        uint64_t frame = 0;  // the frame it was scheduled in; it runs in a later one
        bool nextFrame = false;
        bool cancelled = false;
        bool running = false;
    };
    bool Resume(Entry& entry, double now, uint64_t frame);  // false once finished
    bool OwnerLets(const Entry& entry) const;
    void Compact();
    static void Free(Entry& entry);

    void Track(Entry& entry, Component* owner);
    std::deque<Entry> _entries;
    // Entries per owner, so that stopping the timers of a component that has none (most of them,
    // when a big formation goes) costs nothing.
    std::unordered_map<const Component*, int> _ownedCount;  // references stay valid while entries are appended
    uint64_t _nextId = 1;
    int _running = 0;
};

}  // namespace engine
