#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

/// Runs an AnimatorController on its object. Advanced in the animation stage of each frame,
/// after the tweens, by the scaled frame time (real time with `unscaledTime`); an animator that is
/// disabled or on an inactive object does not advance and keeps its state until enabled again.
///
/// Frame timing: a state entered in a frame (by Play, a trigger or an exit) shows its pose at its
/// starting time in that frame and advances from the next frame on. Triggers set during a frame
/// are looked at in that frame's animation stage and stay set until a transition uses them.
class Animator : public Behaviour<Animator> {
public:
    Animator() = default;
    /// A copy (Instantiate) runs the same controller from its default state.
    Animator(const Animator& other)
        : Behaviour(other), controller(other.controller), speed(other.speed), unscaledTime(other.unscaledTime) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool unscaledTime = false;

    /// The identifier of a state or trigger name (32-bit FNV-1a; never 0 for the names we use).
    static int StringToHash(std::string_view name);

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    /// Enters a state at `normalizedTime` (0 = start, 1 = end of its clip) and applies that pose at
    /// once. Only one layer exists: `layer` -1 or 0. An unknown state is reported and ignored.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);

    int currentStateHash() const { return _state; }
    bool IsInState(std::string_view name) const { return _state != 0 && _state == StringToHash(name); }
    /// Seconds into the current state's clip.
    float stateTime() const { return _time; }
    /// Time in the current state over its clip's duration (0 for a state without a clip).
    float normalizedTime() const;
    /// The pose still changes toward an end: the current clip does not loop and has not reached
    /// its end. A looping clip, a state without a clip or a clip held on its last pose is still.
    bool playingToEnd() const;

    void OnEnable() override;

private:
    friend class AnimatorSystem;
    void Advance(float deltaTime, uint64_t frame);
    void Enter(const AnimatorController::State& state, float time, uint64_t frame);
    void ApplyPose();

    int _state = 0;
    float _time = 0.0f;
    uint64_t _enteredFrame = 0;
    std::vector<int> _triggers;
    std::vector<Ref<SceneObject>> _targets;  // one per track of the current clip
    bool _registered = false;                // listed by the engine's AnimatorSystem
    bool _reportedMissing = false;
};

}  // namespace engine
