/*
 * Keeps the table that lets a copied object tree point into itself instead of back at its
 * template. A new CloneMap becomes the thread's active recorder; while it is active, Refs enter
 * themselves by address as they take a target and leave when destroyed. Once Add has paired the
 * originals with their copies, RemapRecordedRefs runs each entry's retarget function, which uses
 * Find and CopiedPart to work out the new pointer.
 */
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>

namespace engine {

struct CloneMap::Impl {
    std::unordered_map<uint64_t, Object*> copies;
    std::unordered_map<void*, detail::RefRecorder::Retarget> refs;
    // Index in the high half, generation in the low: index 2, generation 5 gives
    // 0x0000000200000005, so handles sharing an index but not a generation stay apart.
    static uint64_t Key(ObjectHandle h) { return (uint64_t(h.index) << 32) | h.generation; }
};

CloneMap::CloneMap() : _impl(std::make_unique<Impl>()), _previous(detail::RefRecorder::_active) {
    detail::RefRecorder::_active = this;
}

// Maps nest like a stack, so they must be destroyed on the same thread in the reverse order of
// their making.
CloneMap::~CloneMap() { detail::RefRecorder::_active = _previous; }

void CloneMap::Add(const Object& original, Object& copy) { _impl->copies[Impl::Key(original.Handle())] = &copy; }

Object* CloneMap::Find(ObjectHandle original) const {
    auto it = _impl->copies.find(Impl::Key(original));
    return it == _impl->copies.end() ? nullptr : it->second;
}

void CloneMap::RemapRecordedRefs() {
    // Stop recording first: retargeting assigns Refs, which must not re-enter the table.
    auto refs = std::move(_impl->refs);
    detail::RefRecorder::_active = _previous;
    for (auto& [ref, retarget] : refs) retarget(ref, *this);
}

namespace detail {
void RefRecorder::Record(void* ref, Retarget retarget) { _active->_impl->refs[ref] = retarget; }
// Without this, a temporary Ref that dies during the copy would leave a dangling address for
// RemapRecordedRefs to write through.
void RefRecorder::Forget(void* ref) { _active->_impl->refs.erase(ref); }

void* CopiedPart(const Object& original, const void* target, Object& copy) {
    if (typeid(original) != typeid(copy)) return nullptr;
    // The offset is taken from the most-derived object, so it holds for a target reached through
    // any base (an interface beside Object included).
    const auto* originalStart = static_cast<const char*>(dynamic_cast<const void*>(&original));
    auto* copyStart = static_cast<char*>(dynamic_cast<void*>(&copy));
    return copyStart + (static_cast<const char*>(target) - originalStart);
}

void ThrowEmptyRefDereferenced(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    throw std::logic_error(name + " dereferenced while empty: it was never set, or its target was destroyed");
}
}  // namespace detail

}  // namespace engine
