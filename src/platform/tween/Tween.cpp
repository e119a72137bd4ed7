/*
 * Builds tweens as nested closures and hands them to the engine's TweenSystem. The outer closure
 * runs once, when the tween starts, and reads the start value; the inner one it returns runs on
 * each step with eased progress and writes the mixed value. Closures that hold the tween's target
 * through a Ref use it unchecked, because TweenSystem tests that the target is alive before
 * calling them.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/Tintable.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

namespace {

/// Starts a tween of `object` among the tweens of the engine the object lives in.
template <class... Rest>
auto StartOn(SceneObject& object, Rest&&... rest) {
    return object.engine().Service<TweenSystem>().Start(object, std::forward<Rest>(rest)...);
}

/// The eased mix of two values: exactly `b` at 1, and overshooting past it for back curves.
template <class T>
T Mix(const T& a, const T& b, float u) {
    // Weighting both ends avoids the rounding of a + (b - a) * u, which can miss b at u = 1. With
    // u = 1.1, going from 0 to 10 gives 11.
    return a * (1.0f - u) + b * u;
}

/// The end angle nearest to `from` (the same direction modulo 360).
float NearestAngle(float from, float to) {
    // fmod keeps the sign and stays within 360 either way, so one correction is enough. From 350
    // to 10 the difference is -340, which becomes 20, and the result is 370: it may lie outside 0
    // to 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta;
}

/// Moves one world axis (0 x, 1 y, 2 z) to `to`, leaving the others to whatever else moves them.
TweenHandle MoveAxis(Transform& transform, int axis, float to, float duration) {
    Ref<SceneObject> target(transform.gameObject());
    return StartOn(transform.gameObject(), nullptr, duration, [target, axis, to] {
        const float from = target->transform().position()[axis];
        return std::function<void(float)>([target, axis, from, to](float u) {
            // The position is read afresh on each step so that only this axis changes; a MoveX and
            // a MoveY can then run together on one object.
            glm::vec3 p = target->transform().position();
            p[axis] = Mix(from, to, u);
            target->transform().SetPosition(p);
        });
    });
}

TweenHandle Rotate(Transform& transform, const glm::vec3& euler, float duration, bool shortest, bool local) {
    Ref<SceneObject> target(transform.gameObject());
    return StartOn(transform.gameObject(), nullptr, duration, [target, euler, shortest, local] {
        Transform& t = target->transform();
        const glm::vec3 from = local ? t.localEulerAngles() : t.eulerAngles();
        glm::vec3 to = euler;
        if (shortest)
            for (int i = 0; i < 3; ++i) to[i] = NearestAngle(from[i], euler[i]);
        return std::function<void(float)>([target, from, to, local](float u) {
            // Mixing angles rather than orientations lets a turn of 360 or more run in full.
            const glm::vec3 angles = Mix(from, to, u);
            if (local)
                target->transform().SetLocalEulerAngles(angles);
            else
                target->transform().SetEulerAngles(angles);
        });
    });
}

}  // namespace

// Writes all three axes on each step, so of two moves on one object the one started later has the
// last word in a frame.
TweenHandle Tween::Move(Transform& transform, const glm::vec3& worldPosition, float duration) {
    Ref<SceneObject> target(transform.gameObject());
    return StartOn(transform.gameObject(), nullptr, duration, [target, worldPosition] {
        const glm::vec3 from = target->transform().position();
        return std::function<void(float)>(
            [target, from, worldPosition](float u) { target->transform().SetPosition(Mix(from, worldPosition, u)); });
    });
}

TweenHandle Tween::MoveX(Transform& transform, float worldX, float duration) {
    return MoveAxis(transform, 0, worldX, duration);
}

TweenHandle Tween::MoveY(Transform& transform, float worldY, float duration) {
    return MoveAxis(transform, 1, worldY, duration);
}

TweenHandle Tween::LocalMove(Transform& transform, const glm::vec3& localPosition, float duration) {
    Ref<SceneObject> target(transform.gameObject());
    return StartOn(transform.gameObject(), nullptr, duration, [target, localPosition] {
        const glm::vec3 from = target->transform().localPosition();
        return std::function<void(float)>([target, from, localPosition](float u) {
            target->transform().SetLocalPosition(Mix(from, localPosition, u));
        });
    });
}

TweenHandle Tween::RotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration, bool shortest) {
    return Rotate(transform, eulerDegrees, duration, shortest, false);
}

TweenHandle Tween::LocalRotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                                 bool shortest) {
    return Rotate(transform, eulerDegrees, duration, shortest, true);
}

TweenHandle Tween::ScaleTo(Transform& transform, const glm::vec3& localScale, float duration) {
    Ref<SceneObject> target(transform.gameObject());
    return StartOn(transform.gameObject(), nullptr, duration, [target, localScale] {
        const glm::vec3 from = target->transform().localScale();
        return std::function<void(float)>(
            [target, from, localScale](float u) { target->transform().SetLocalScale(Mix(from, localScale, u)); });
    });
}

TweenHandle Tween::Fade(Tintable& tintable, float alpha, float duration) {
    auto* component = dynamic_cast<Component*>(&tintable);
    if (!component) {  // only components can be followed to their destruction
        Log::Warning("Tween::Fade: the target is not a component; nothing fades");
        // An empty handle has id 0, which no tween is given, so chained settings on it do nothing.
        return {};
    }
    Ref<Tintable> target(&tintable);
    // Passing the component as well ends the tween when only the component is destroyed and the
    // object lives on.
    return StartOn(component->gameObject(), component, duration, [target, alpha] {
        const float from = target->GetAlpha();
        return std::function<void(float)>([target, from, alpha](float u) { target->SetAlpha(Mix(from, alpha, u)); });
    });
}

TweenHandle Tween::FadeAll(SceneObject& object, float alpha, float duration) {
    Ref<SceneObject> root(object);
    return StartOn(object, nullptr, duration, [root, alpha] {
        struct Part {
            Ref<Tintable> tintable;
            float from;
        };
        std::vector<Part> parts;
        // The set of parts is fixed when the tween starts; a Tintable added later is not faded.
        // Parts at 1 and 0.4 fading to 0 stand at 0.5 and 0.2 when u is 0.5.
        for (Tintable* t : root->GetComponentsInChildren<Tintable>(true)) parts.push_back({Ref<Tintable>(t), t->GetAlpha()});
        return std::function<void(float)>([parts, alpha](float u) {
            // The tween hangs on the root alone, so a part may be destroyed while it runs; that
            // part is skipped and the others go on.
            for (const Part& part : parts)
                if (part.tintable) part.tintable->SetAlpha(Mix(part.from, alpha, u));
        });
    });
}

// Both ends are fixed at the call, unlike the tweens above, which read their start later. The
// setter must hold a callable, since calling an empty std::function throws, and back or elastic
// curves can pass it values beyond both ends.
TweenHandle Tween::Value(Component& owner, float from, float to, float duration, std::function<void(float)> setter) {
    return StartOn(owner.gameObject(), &owner, duration, [from, to, setter] {
        return std::function<void(float)>([from, to, setter](float u) { setter(Mix(from, to, u)); });
    });
}

void Tween::PlayAll(SceneObject& object) {
    for (TweenAnimation* animation : object.GetComponentsInChildren<TweenAnimation>()) animation->Play();
}

int Tween::Kill(SceneObject& object, bool complete) {
    // FindService may give null; then there is nothing to kill and the count is 0.
    TweenSystem* system = object.engine().FindService<TweenSystem>();
    return system ? system->KillTweensOf(object, complete) : 0;
}

}  // namespace engine
