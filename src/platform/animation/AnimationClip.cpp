/*
 * Checks and stores keyframe tracks, then samples them onto scene objects. AddScale, AddPosition,
 * AddRotation and AddAlpha wrap their keys for AddTrack, whose checks let Evaluate rely on sorted
 * keys. Resolve turns a path into an object under a root, and Apply writes each track's value to
 * the target at the same index, so targets must be listed in track order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/render/Tintable.h"

namespace engine {

glm::vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    // Times at or beyond either end hold that end's value, which guarantees the search below a key
    // on both sides.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; tracks are short, so a binary search is plenty.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    // When several keys share a time, the last of them becomes a, so the value jumps there instead
    // of blending.
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // The easing comes from the key that starts the segment. With keys at 1 and 3, time 1.5 gives
    // EaseValue a fraction of 0.25.
    const float u = span > 0.0f ? EaseValue(a.ease, (time - a.time) / span) : 1.0f;
    return a.value * (1.0f - u) + b.value * u;
}

AnimationClip::AnimationClip(std::string name, float duration, bool loop)
    : _name(std::move(name)), _duration(duration), _loop(loop) {
    // Written as a negation so that NaN, which fails every ordered comparison, is refused too.
    if (!(duration >= 0.0f)) throw std::invalid_argument("animation clip '" + _name + "': duration must be >= 0");
    if (loop && duration <= 0.0f)
        throw std::invalid_argument("animation clip '" + _name + "': a looping clip needs a duration above 0");
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    const std::string where = "animation clip '" + _name + "', track '" + track.path + "': ";
    if (track.keys.empty()) throw std::invalid_argument(where + "no keys");
    for (size_t i = 0; i < track.keys.size(); ++i) {
        const float t = track.keys[i].time;
        if (t < 0.0f || t > _duration)
            throw std::invalid_argument(where + "key " + std::to_string(i) + " lies outside the clip's duration");
        // Equal times pass, which permits a sudden jump between two values.
        if (i > 0 && t < track.keys[i - 1].time)
            throw std::invalid_argument(where + "key " + std::to_string(i) + " comes before the key ahead of it");
    }
    // Reached only after each key has passed, so a refused track leaves the clip unchanged.
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddScale(std::vector<Keyframe> keys, std::string path) {
    return AddTrack({std::move(path), AnimatedProperty::LocalScale, std::move(keys)});
}
AnimationClip& AnimationClip::AddPosition(std::vector<Keyframe> keys, std::string path) {
    return AddTrack({std::move(path), AnimatedProperty::LocalPosition, std::move(keys)});
}
AnimationClip& AnimationClip::AddRotation(std::vector<Keyframe> keys, std::string path) {
    return AddTrack({std::move(path), AnimatedProperty::LocalRotation, std::move(keys)});
}
AnimationClip& AnimationClip::AddAlpha(const std::vector<AlphaKey>& keys, std::string path) {
    std::vector<Keyframe> converted;
    converted.reserve(keys.size());
    // Alpha fills all three components to fit the common vec3 key; Apply reads back only x.
    for (const AlphaKey& key : keys) converted.push_back({key.time, glm::vec3(key.alpha), key.ease});
    return AddTrack({std::move(path), AnimatedProperty::Alpha, std::move(converted)});
}

SceneObject* AnimationClip::Resolve(SceneObject& root, std::string_view path) {
    SceneObject* current = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b/" resolves like "a/b"; an empty path yields the root
        // itself.
        if (part.empty()) continue;
        Transform* child = current->transform().Find(std::string(part));
        if (!child) return nullptr;
        current = &child->gameObject();
    }
    return current;
}

void AnimationClip::Apply(const std::vector<Ref<SceneObject>>& targets, float time) const {
    // Time past the end holds the final pose even for a looping clip, since _loop plays no part
    // here.
    time = std::clamp(time, 0.0f, _duration);
    for (size_t i = 0; i < _tracks.size() && i < targets.size(); ++i) {
        SceneObject* target = targets[i].Get();
        // A missing target skips its own track only; the index still advances, so the remaining
        // pairs stay matched.
        if (!target) continue;
        const AnimationTrack& track = _tracks[i];
        const glm::vec3 value = track.Evaluate(time);
        Transform& t = target->transform();
        switch (track.property) {
            case AnimatedProperty::LocalScale: t.SetLocalScale(value); break;
            case AnimatedProperty::LocalPosition: t.SetLocalPosition(value); break;
            case AnimatedProperty::LocalRotation: t.SetLocalEulerAngles(value); break;
            case AnimatedProperty::Alpha:
                for (Tintable* tintable : target->GetComponentsInChildren<Tintable>(true)) tintable->SetAlpha(value.x);
                break;
        }
    }
}

}  // namespace engine
