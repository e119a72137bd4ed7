/*
 * Runs coroutines and delayed calls from one list of entries, timed by the clock and frame number
 * the caller passes in. Start and Invoke append entries, RunDue runs those that are due, and the
 * stop methods only set a cancelled flag. Compact then frees and erases flagged entries, but only
 * while _running is zero, because running code may start or stop entries while a reference into
 * the list is still in use.
 */
#include "platform/coroutine/Scheduler.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/core/SceneObject.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Entry& entry : _entries) Free(entry);
}

void Scheduler::Free(Entry& entry) {
    if (entry.coroutine) entry.coroutine.destroy();
    entry.coroutine = {};
    entry.call = nullptr;
}

// Asked when an entry comes due, not while it waits. An engine-owned entry has a null key and
// needs only to be uncancelled.
bool Scheduler::OwnerLets(const Entry& entry) const {
    if (entry.cancelled) return false;
    if (!entry.ownerKey) return true;
    Component* owner = entry.owner.Get();
    if (!owner || owner->IsPendingDestroy()) return false;
    const SceneObject& object = owner->gameObject();
    return !object.IsPendingDestroy() && object.activeInHierarchy();
}

bool Scheduler::Resume(Entry& entry, double now, uint64_t frame) {
    entry.running = true;
    // Holds off Compact, so a coroutine that stops itself does not have its frame destroyed while
    // it is executing.
    ++_running;
    entry.coroutine.resume();
    --_running;
    entry.running = false;
    auto& promise = entry.coroutine.promise();
    if (promise.exception) {
        std::string owner = entry.owner ? entry.owner->gameObject().name : std::string("(gone)");
        Log::Error("a coroutine of '" + owner + "' threw");
        // The promise lives inside the coroutine frame, so the exception is copied out before Free
        // destroys that frame.
        std::exception_ptr error = promise.exception;
        entry.cancelled = true;
        Free(entry);
        std::rethrow_exception(error);
    }
    if (entry.coroutine.done()) return false;
    entry.frame = frame;
    entry.nextFrame = promise.wait.kind == CoroutineWait::Kind::NextFrame;
    // Counted from the frame's time, not from the previous due time: resumed at 1.03, a wait of
    // 0.1 ends at 1.13 even if the last one was due at 1.00.
    entry.due = now + (entry.nextFrame ? 0.0 : static_cast<double>(promise.wait.seconds));
    return true;
}

ScheduledId Scheduler::Start(Component& owner, Coroutine coroutine, double now, uint64_t frame) {
    Coroutine::Handle handle = coroutine.Release();
    if (!handle) return {};
    Entry& entry = _entries.emplace_back();
    entry.id = _nextId++;
    Track(entry, &owner);
    entry.coroutine = handle;
    // Appending to a deque keeps references to its elements valid, so entry survives any nested
    // Start or Invoke made by the coroutine.
    const uint64_t id = entry.id;
    if (!Resume(entry, now, frame)) {
        entry.cancelled = true;
        Free(entry);
        Compact();
        return {};
    }
    return {id};
}

ScheduledId Scheduler::Invoke(Component* owner, std::function<void()> fn, float seconds, double now, uint64_t frame) {
    Entry& entry = _entries.emplace_back();
    entry.id = _nextId++;
    Track(entry, owner);
    entry.call = std::move(fn);
    entry.due = now + std::max(0.0f, seconds);
    entry.frame = frame;
    return {entry.id};
}

void Scheduler::Track(Entry& entry, Component* owner) {
    entry.owner = owner;
    entry.ownerKey = owner;
    if (owner) ++_ownedCount[owner];
}

void Scheduler::Stop(ScheduledId id) {
    for (Entry& entry : _entries)
        if (entry.id == id.value) entry.cancelled = true;
    Compact();
}

void Scheduler::StopOwnedBy(const Component& owner, What what) {
    if (!_ownedCount.contains(&owner)) return;
    for (Entry& entry : _entries) {
        // The count above is keyed by address alone; the reference decides whether the entry
        // belongs to this living component.
        if (!entry.ownerKey || entry.owner.Get() != &owner) continue;
        const bool isCoroutine = static_cast<bool>(entry.coroutine);
        if (what == What::All || (what == What::Coroutines) == isCoroutine) entry.cancelled = true;
    }
    Compact();
}

void Scheduler::StopOwnedByAny(const std::unordered_set<const Component*>& owners) {
    bool any = false;
    for (const Component* owner : owners) any = any || _ownedCount.contains(owner);
    if (!any) return;
    for (Entry& entry : _entries)
        if (entry.ownerKey && owners.contains(entry.owner.Get())) entry.cancelled = true;
    Compact();
}

void Scheduler::RunDue(double now, uint64_t frame) {
    struct Due {
        double at;
        uint64_t id;
    };
    // Ids are collected first, so entries added by the running ones are not visited in this pass.
    std::vector<Due> due;
    for (const Entry& entry : _entries)
        if (entry.frame < frame && !entry.cancelled && (entry.nextFrame || entry.due <= now))
            due.push_back({entry.due, entry.id});
    // A next-frame wait is due at the time it suspended, so one from 2.00 runs before a timer due
    // at 2.05.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.id < b.id; });

    ++_running;  // nothing is erased while entries run
    struct Guard {
        Scheduler& s;
        ~Guard() {
            --s._running;
            s.Compact();
        }
    } guard{*this};
    for (const Due& d : due) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.id == d.id; });
        if (it == _entries.end()) continue;
        Entry& entry = *it;
        if (!OwnerLets(entry)) {
            entry.cancelled = true;
            continue;
        }
        if (entry.coroutine) {
            if (!Resume(entry, now, frame)) entry.cancelled = true;
        } else {
            entry.cancelled = true;  // a delayed call runs once
            // Flagged before it is called, so a call that throws is not repeated; the local copy
            // keeps its captures alive until it returns.
            auto call = std::move(entry.call);
            call();
        }
    }
}

void Scheduler::Compact() {
    if (_running > 0) return;
    for (Entry& entry : _entries) {
        if (!entry.cancelled && entry.ownerKey && !entry.owner) entry.cancelled = true;  // owner freed
        if (entry.cancelled && !entry.running) Free(entry);
    }
    // Each erased entry gives back its share of the owner's count, and the key goes at zero, which
    // keeps the early exits in the stop methods correct.
    std::erase_if(_entries, [this](const Entry& e) {
        if (!e.cancelled || e.running) return false;
        if (e.ownerKey) {
            auto it = _ownedCount.find(e.ownerKey);
            if (it != _ownedCount.end() && --it->second == 0) _ownedCount.erase(it);
        }
        return true;
    });
}

}  // namespace engine
