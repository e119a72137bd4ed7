#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A generation-checked handle to an engine object (a scene object or a component). A handle
/// outlives its target: once the target is freed, the slot's generation moves on and the handle
/// resolves to nothing. This is what makes `Ref<T>` read as null after a destruction.
struct ObjectHandle {
    uint32_t index = 0;       ///< slot in the object table; 0 is never used
    uint32_t generation = 0;  ///< generation of the slot when the handle was taken
    bool operator==(const ObjectHandle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

/// The table of live objects. Each object takes a slot on construction and gives it back (with a
/// new generation) on destruction; lookups are O(1). Single-threaded, like the rest of the engine.
class ObjectTable {
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

public:
    static ObjectHandle Add(Object* object);
    static void Remove(ObjectHandle handle);
    /// The live object behind a handle, or nullptr once it is freed. Inline: every Ref read
    /// (`if (ref)`, `ref->`) comes through here, many times a frame.
    static Object* Find(ObjectHandle handle) {
        // Slot 0 never holds an object, so the empty handle needs no test of its own.
        if (handle.index >= _slotCount) return nullptr;
        const Slot& slot = _slotData[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
    // A view of Slots() kept current by Add, constant-initialised so that Find works (finding
    // nothing) even before the table is first built.
    static inline const Slot* _slotData = nullptr;
    static inline size_t _slotCount = 0;
};

/// Base of everything a `Ref` can point at. Copying an object gives the copy its own handle:
/// a clone is a new object, never an alias of the original.
class Object {
public:
    Object() : _handle(ObjectTable::Add(this)) {}
    Object(const Object&) : _handle(ObjectTable::Add(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { ObjectTable::Remove(_handle); }

    ObjectHandle Handle() const { return _handle; }
    /// True from the call to Destroy until the object is freed at the end of the frame.
    bool IsPendingDestroy() const { return _pendingDestroy; }

protected:
    friend class Engine;
    friend class SceneObject;
    bool _pendingDestroy = false;

private:
    ObjectHandle _handle;
};

}  // namespace engine
