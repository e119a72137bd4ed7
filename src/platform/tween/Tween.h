#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "platform/tween/TweenHandle.h"

namespace engine {

class Component;
class SceneObject;
class Tintable;
class Transform;

/// Starts tweens on the running engine. Every tween eases with OutQuad unless told otherwise,
/// runs in scaled game time (it stands still at time scale 0), reads its start value when it
/// starts and belongs to the object it moves: destroying that object drops the tween silently.
/// Durations are seconds; positions are world units, angles Euler degrees (Z, then X, then Y).
struct Tween {
    static TweenHandle Move(Transform& transform, const glm::vec3& worldPosition, float duration);
    static TweenHandle MoveX(Transform& transform, float worldX, float duration);
    static TweenHandle MoveY(Transform& transform, float worldY, float duration);
    static TweenHandle LocalMove(Transform& transform, const glm::vec3& localPosition, float duration);
    /// Turns the world rotation to `eulerDegrees`. With `shortest`, each angle takes the short way
    /// round (350 to 10 passes through 0); otherwise it runs through the plain difference of the angles.
    static TweenHandle RotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                                bool shortest = true);
    static TweenHandle LocalRotateTo(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                                     bool shortest = true);
    static TweenHandle ScaleTo(Transform& transform, const glm::vec3& localScale, float duration);
    /// Fades one drawn component; `tintable` must be a component (every renderer is).
    static TweenHandle Fade(Tintable& tintable, float alpha, float duration);
    /// Fades every Tintable on `object` and below it together, each from its own alpha.
    static TweenHandle FadeAll(SceneObject& object, float alpha, float duration);
    /// Eases a plain number for `owner`, which the tween belongs to.
    static TweenHandle Value(Component& owner, float from, float to, float duration, std::function<void(float)> setter);

    /// Plays every TweenAnimation on `object` and on its active descendants.
    static void PlayAll(SceneObject& object);
    /// Kills every tween moving `object` itself.
    static int Kill(SceneObject& object, bool complete = false);
};

}  // namespace engine
