#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace engine {

/// The state machine animators run: named states each playing a clip, transitions fired by
/// triggers, and "when the clip ends, go on to" exits. A shared asset: built once in code, then
/// held through shared_ptr by every animator that runs it (copies of a template included).
/// Names are looked up by Animator::StringToHash. Naming a state that does not exist throws
/// std::invalid_argument.
class AnimatorController {
public:
    struct State {
        std::string name;
        int hash = 0;
        std::shared_ptr<const AnimationClip> clip;  ///< may be empty: a state that holds the pose
        float speed = 1.0f;
        int exitTo = 0;  ///< state entered when a non-looping clip ends; 0: stay on its last pose
    };
    struct Transition {
        int from = 0;  ///< 0: from any state (the state itself included)
        int trigger = 0;
        int to = 0;
    };

    /// The first state added is the default one.
    State& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr);
    void SetDefaultState(std::string_view name);
    /// From any state, the target state itself included (a trigger fired again restarts it).
    void AddTransition(std::string_view trigger, std::string_view to);
    void AddTransition(std::string_view from, std::string_view trigger, std::string_view to);
    /// When `from`'s clip (not looping) reaches its end, `to` starts from its beginning.
    void AddExit(std::string_view from, std::string_view to);

    const State* FindState(int hash) const;
    int defaultState() const { return _default; }
    /// Transitions in the order they were added; the first whose source and trigger match wins.
    const std::vector<Transition>& transitions() const { return _transitions; }
    const std::deque<State>& states() const { return _states; }

private:
    int RequireState(std::string_view name) const;
    State* FindMutable(int hash);

    std::deque<State> _states;  // stable: AddState hands out references
    std::vector<Transition> _transitions;
    int _default = 0;
};

}  // namespace engine
