#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace engine {

class CloneMap;

namespace detail {
/// While a template is being copied, every Ref that takes a target (by any constructor: from a
/// Ref, a pointer or an object) or is assigned is recorded here, so that the copy's Refs into the
/// template can be pointed at the copy afterwards (see Instantiate). Because the recording lives in
/// Ref itself, a hand-written copy constructor cannot skip it, however it builds its Refs. Only a
/// Ref made empty and never assigned goes unrecorded, and it has nothing to retarget.
class RefRecorder {
public:
    using Retarget = void (*)(void* ref, const CloneMap& map);
    static bool Active() { return _active != nullptr; }
    static void Record(void* ref, Retarget retarget);
    static void Forget(void* ref);

private:
    friend class engine::CloneMap;
    static inline thread_local CloneMap* _active = nullptr;
};

/// Out of line so that the check in Ref's dereference stays one compare and branch.
[[noreturn]] void ThrowEmptyRefDereferenced(const std::type_info& type);
}  // namespace detail

/// The one way a component holds another object or component. It reads as null once its target
/// has been destroyed (freed at the end of the frame), so "present" is `if (ref)`. T may be a
/// scene object, a component or an interface implemented by a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        Set(target);
        Record();
    }
    Ref(T& target) {
        Set(&target);
        Record();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Set(other.Get());
        Record();
    }

    Ref(const Ref& other) : _handle(other._handle), _ptr(other._ptr) { Record(); }
    Ref(Ref&& other) noexcept : _handle(other._handle), _ptr(other._ptr) { Record(); }
    Ref& operator=(const Ref& other) {
        _handle = other._handle;
        _ptr = other._ptr;
        Record();
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept { return *this = static_cast<const Ref&>(other); }
    ~Ref() {
        if (detail::RefRecorder::Active()) detail::RefRecorder::Forget(this);
    }

    /// The target, or nullptr when unset or destroyed.
    T* Get() const { return ObjectTable::Find(_handle) ? _ptr : nullptr; }
    /// The target, which must be present: reaching through an empty Ref (never set, or its target
    /// destroyed) throws std::logic_error naming T, a programmer error caught at the top and
    /// reported, instead of a read through a dangling or null pointer.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* target = Get();
        if (!target) [[unlikely]]
            detail::ThrowEmptyRefDereferenced(typeid(Ref));
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }

    /// Destroy was called on the target this frame (it is still alive until the end of the frame).
    bool IsPendingDestroy() const {
        Object* object = ObjectTable::Find(_handle);
        return object && object->IsPendingDestroy();
    }
    ObjectHandle Handle() const { return _handle; }

    /// Equal when both read as the same target, or both read as null: a Ref whose target was
    /// destroyed equals an empty one. The hash below follows the same rule.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class>
    friend class Ref;

    void Set(T* target) {
        _ptr = target;
        if (!target) {
            _handle = {};
        } else if constexpr (std::is_base_of_v<Object, T>) {
            _handle = static_cast<const Object*>(target)->Handle();
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            _handle = object ? object->Handle() : ObjectHandle{};
            if (!object) _ptr = nullptr;
        }
    }
    void Record() {
        if (detail::RefRecorder::Active()) detail::RefRecorder::Record(this, &Ref::RetargetThunk);
    }
    static void RetargetThunk(void* self, const CloneMap& map);

    ObjectHandle _handle;
    T* _ptr = nullptr;
};

/// Maps the objects of a template to their copies while `Instantiate` runs.
class CloneMap {
public:
    CloneMap();
    ~CloneMap();
    CloneMap(const CloneMap&) = delete;
    CloneMap& operator=(const CloneMap&) = delete;

    void Add(const Object& original, Object& copy);
    /// The copy made of `original`, or nullptr when it lies outside the copied tree.
    Object* Find(ObjectHandle original) const;
    /// Points every Ref recorded during the copy that targets the template at the copy instead;
    /// Refs to anything outside the template (scene objects, other templates) are left alone.
    void RemapRecordedRefs();

private:
    friend class detail::RefRecorder;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    CloneMap* _previous;
};

namespace detail {
/// Where the copy holds the part the original's Ref points at: `target` lies inside `original`,
/// and `copy` was made from `original` by its own type's copy constructor, so the part sits at the
/// same offset from the start of the whole object in both. Null when the two are of different
/// types. Needs nothing of the Ref's T, so a Ref can be copied where T is only declared.
void* CopiedPart(const Object& original, const void* target, Object& copy);
}  // namespace detail

template <class T>
void Ref<T>::RetargetThunk(void* self, const CloneMap& map) {
    auto& ref = *static_cast<Ref<T>*>(self);
    Object* copy = map.Find(ref._handle);
    if (!copy) return;
    const Object* original = ObjectTable::Find(ref._handle);
    void* part = original ? detail::CopiedPart(*original, ref._ptr, *copy) : nullptr;
    ref._ptr = static_cast<T*>(part);
    ref._handle = part ? copy->Handle() : ObjectHandle{};
}

}  // namespace engine

/// Hashes what the Ref reads now, as operator== compares it, so every empty Ref hashes alike. Like
/// its equality, a Ref's hash changes when its target is freed at the end of a frame: a Ref kept in
/// an unordered container across frames must leave it before its target goes.
template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& ref) const noexcept { return std::hash<const T*>()(ref.Get()); }
};
