/*
 * Runs a controller's states on one object, turning the current state's clip into poses on the
 * objects its tracks name. Entering a state sets state, time, frame and track targets together and
 * poses at once; the per-frame step then enters the default state if needed, spends at most one
 * trigger, moves the time and poses again. State 0 means nothing has been entered yet.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    // Bytes are read as unsigned: where char is signed, one above 127 would sign-extend and change
    // the upper bits of the id.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::OnEnable() {
    // Registers once however often it is enabled; a second listing would advance it twice per
    // frame.
    if (!_registered) {
        _registered = true;
        gameObject().engine().Service<AnimatorSystem>().Add(*this);
    }
    // An animator that already has a state skips this, so enabling it again resumes where it
    // stopped.
    if (_state == 0 && controller)
        if (const auto* state = controller->FindState(controller->defaultState()))
            Enter(*state, 0.0f, gameObject().engine().time().frameCount);
}

void Animator::SetTrigger(int hash) {
    for (int t : _triggers)
        if (t == hash) return;
    _triggers.push_back(hash);
}

void Animator::ResetTrigger(int hash) { std::erase(_triggers, hash); }

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int hash = StringToHash(state);
    if (!controller || !controller->FindState(hash)) {
        Log::Warning("Animator on '" + gameObject().name + "': no state named '" + std::string(state) + "'");
        return;
    }
    Play(hash, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (layer > 0) {
        Log::Warning("Animator on '" + gameObject().name + "': only layer 0 exists (asked for " +
                     std::to_string(layer) + ")");
        return;
    }
    const AnimatorController::State* state = controller ? controller->FindState(stateHash) : nullptr;
    if (!state) {
        Log::Warning("Animator on '" + gameObject().name + "': no state with id " + std::to_string(stateHash));
        return;
    }
    const float duration = state->clip ? state->clip->duration() : 0.0f;
    // 0.5 on a 2 second clip starts at 1 second; a negative value starts at 0, as does a state
    // without a clip.
    Enter(*state, std::max(0.0f, normalizedTime) * duration, gameObject().engine().time().frameCount);
}

float Animator::normalizedTime() const {
    const AnimatorController::State* state = controller ? controller->FindState(_state) : nullptr;
    if (!state || !state->clip || state->clip->duration() <= 0.0f) return 0.0f;
    return _time / state->clip->duration();
}

bool Animator::playingToEnd() const {
    if (!controller) return false;
    const AnimatorController::State* state = controller->FindState(_state);
    if (!state) state = controller->FindState(controller->defaultState());  // not entered yet
    if (!state || !state->clip || state->clip->loop()) return false;
    // The ids differ when the default stands in for a state not entered yet, whose whole clip is
    // still ahead.
    return state->hash != _state || _time < state->clip->duration();
}

void Animator::Enter(const AnimatorController::State& state, float time, uint64_t frame) {
    _state = state.hash;
    _time = time;
    _enteredFrame = frame;
    _targets.clear();
    if (state.clip) {
        for (const AnimationTrack& track : state.clip->tracks()) {
            SceneObject* target = AnimationClip::Resolve(gameObject(), track.path);
            if (!target && !_reportedMissing) {
                _reportedMissing = true;
                Log::Warning("Animator on '" + gameObject().name + "': clip '" + state.clip->name() + "' animates '" +
                             track.path + "', which is not below it");
            }
            // A missing target is added too: targets pair with tracks by position, so skipping one
            // would shift those after it.
            _targets.emplace_back(target);
        }
    }
    ApplyPose();
}

void Animator::Advance(float deltaTime, uint64_t frame) {
    if (!controller) return;
    const AnimatorController::State* state = controller->FindState(_state);
    if (!state) {
        state = controller->FindState(controller->defaultState());
        if (!state) return;
        Enter(*state, 0.0f, frame);
    }
    if (!_triggers.empty()) {
        // The order of the transitions decides, not the order in which triggers were set. One
        // transition fires per step; the other triggers stay set for later frames.
        for (const AnimatorController::Transition& transition : controller->transitions()) {
            if (transition.from != 0 && transition.from != _state) continue;
            auto trigger = std::find(_triggers.begin(), _triggers.end(), transition.trigger);
            if (trigger == _triggers.end()) continue;
            _triggers.erase(trigger);
            state = controller->FindState(transition.to);
            Enter(*state, 0.0f, frame);
            break;
        }
    }
    // A state entered in frame 10 first moves in frame 11, so its starting pose is not skipped by
    // that frame's delta.
    if (_enteredFrame >= frame) return;  // entered this frame: its starting pose stands
    _time += deltaTime * speed * state->speed;
    if (state->clip && !state->clip->loop() && _time >= state->clip->duration()) {
        // The clip's last pose always lands, also when another state follows at once.
        _time = state->clip->duration();
        ApplyPose();
        // The next state starts at 0: time that ran past the end is not carried over.
        if (state->exitTo != 0)
            if (const auto* next = controller->FindState(state->exitTo)) Enter(*next, 0.0f, frame);
        return;
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    const AnimatorController::State* state = controller ? controller->FindState(_state) : nullptr;
    if (!state || !state->clip) return;
    const AnimationClip& clip = *state->clip;
    float time = _time;
    // Only the local time wraps: at _time 5 a 2 second loop is posed at 1 second, while
    // normalizedTime() gives 2.5.
    if (clip.loop() && clip.duration() > 0.0f) time = std::fmod(time, clip.duration());
    clip.Apply(_targets, time);
}

}  // namespace engine
