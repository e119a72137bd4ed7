/*
 * Builds the state graph and looks states up by hashed name. Names given to transitions, exits and
 * the default are resolved to ids at once, so the states must be added before anything refers to
 * them, and animators can follow stored ids without checking names again.
 */
#include "platform/animation/AnimatorController.h"

#include <stdexcept>

#include "platform/animation/Animator.h"

namespace engine {

AnimatorController::State& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    const int hash = Animator::StringToHash(name);
    // Compares hashes, so two different names with the same hash are refused as well.
    if (FindState(hash)) throw std::invalid_argument("animator controller: state '" + name + "' added twice");
    _states.push_back({std::move(name), hash, std::move(clip)});
    // 0 marks that no default is set yet.
    if (_default == 0) _default = hash;
    return _states.back();
}

int AnimatorController::RequireState(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    if (!FindState(hash))
        throw std::invalid_argument("animator controller: no state named '" + std::string(name) + "'");
    return hash;
}

void AnimatorController::SetDefaultState(std::string_view name) { _default = RequireState(name); }

void AnimatorController::AddTransition(std::string_view trigger, std::string_view to) {
    // An unknown target throws before the list changes.
    _transitions.push_back({0, Animator::StringToHash(trigger), RequireState(to)});
}

void AnimatorController::AddTransition(std::string_view from, std::string_view trigger, std::string_view to) {
    _transitions.push_back({RequireState(from), Animator::StringToHash(trigger), RequireState(to)});
}

void AnimatorController::AddExit(std::string_view from, std::string_view to) {
    const int target = RequireState(to);
    // Both names are resolved before the write, so FindMutable finds the state. Each state has one
    // exit; a later call replaces it.
    FindMutable(RequireState(from))->exitTo = target;
}

const AnimatorController::State* AnimatorController::FindState(int hash) const {
    for (const State& state : _states)
        if (state.hash == hash) return &state;
    return nullptr;
}

AnimatorController::State* AnimatorController::FindMutable(int hash) {
    for (State& state : _states)
        if (state.hash == hash) return &state;
    return nullptr;
}

}  // namespace engine
