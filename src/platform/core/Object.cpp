/*
 * Hands out and recycles the slots behind object handles, reusing the most recently freed slot
 * first.
 */
#include "platform/core/Object.h"

#include <cassert>

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // Slot 0 is reserved so that a zero handle never resolves.
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectHandle ObjectTable::Add(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    // Adding a slot may move the vector's storage, so the view Find reads must be refreshed here;
    // Remove never resizes it.
    _slotData = slots.data();
    _slotCount = slots.size();
    return {index, slots[index].generation};
}

void ObjectTable::Remove(ObjectHandle handle) {
    auto& slots = Slots();
    if (handle.index == 0 || handle.index >= slots.size()) return;
    Slot& slot = slots[handle.index];
    assert(slot.generation == handle.generation);
    slot.object = nullptr;
    // Handle {5, 1} stops matching once slot 5 reaches generation 2, even when a new object takes
    // the slot.
    ++slot.generation;
    FreeSlots().push_back(handle.index);
}

// Leaves out reserved slot 0: 10 slots with 3 free means 6 live objects.
size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeSlots().size(); }

}  // namespace engine
