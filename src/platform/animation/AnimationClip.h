#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace engine {

class SceneObject;

/// What an animation track drives on its target object.
enum class AnimatedProperty {
    LocalScale,
    LocalPosition,
    LocalRotation,  ///< local Euler degrees, interpolated angle by angle (no wrapping)
    Alpha,          ///< every Tintable on the target and below it (a group fade); value.x
};

/// A key of a track. `ease` shapes the way from this key to the next one.
struct Keyframe {
    float time = 0.0f;  ///< seconds from the start of the clip
    glm::vec3 value{0.0f};
    Ease ease = Ease::Linear;
};

/// A key of an alpha track.
struct AlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    Ease ease = Ease::Linear;
};

/// Keys for one property of one object: the animator's own (empty path) or a descendant reached by
/// child names separated by '/' ("Container/Liquid").
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<Keyframe> keys;  ///< at least one, in time order

    /// The value at `time`: the first key's before it, the last key's after it.
    glm::vec3 Evaluate(float time) const;
};

/// An animation defined in code: a duration, a loop flag and keyed tracks. Clips are shared
/// assets: animators (and every copy of a template) hold them through shared_ptr and never change
/// them. Adding a malformed track throws std::invalid_argument naming the clip and what is wrong.
class AnimationClip {
public:
    AnimationClip(std::string name, float duration, bool loop = false);

    static std::shared_ptr<AnimationClip> Make(std::string name, float duration, bool loop = false) {
        return std::make_shared<AnimationClip>(std::move(name), duration, loop);
    }

    AnimationClip& AddScale(std::vector<Keyframe> keys, std::string path = {});
    AnimationClip& AddPosition(std::vector<Keyframe> keys, std::string path = {});
    AnimationClip& AddRotation(std::vector<Keyframe> keys, std::string path = {});
    AnimationClip& AddAlpha(const std::vector<AlphaKey>& keys, std::string path = {});
    AnimationClip& AddTrack(AnimationTrack track);

    const std::string& name() const { return _name; }
    float duration() const { return _duration; }
    bool loop() const { return _loop; }
    const std::vector<AnimationTrack>& tracks() const { return _tracks; }

    /// The object a track path names under `root`, or nullptr.
    static SceneObject* Resolve(SceneObject& root, std::string_view path);
    /// Applies the pose at `time` (seconds, clamped to the clip) to `targets`, one per track
    /// (unset or destroyed ones are skipped).
    void Apply(const std::vector<Ref<SceneObject>>& targets, float time) const;

private:
    std::string _name;
    float _duration;
    bool _loop;
    std::vector<AnimationTrack> _tracks;
};

}  // namespace engine
