/*
 * Turns the component's settings into one tween when played, and keeps its handle so that
 * disabling the component can stop it. Play first ends the previous run, then applies the optional
 * start value, starts the tween for the chosen kind and sets its timing.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Tintable.h"
#include "platform/tween/Tween.h"

namespace engine {

void TweenAnimation::OnEnable() {
    if (playOnEnable) Play();
}

void TweenAnimation::OnDisable() { Kill(); }

void TweenAnimation::Kill() {
    _tween.Kill();
    _tween = {};
}

void TweenAnimation::Play() {
    // Otherwise a replay could leave two tweens writing the same value.
    Kill();
    SceneObject& object = target ? *target : gameObject();
    Transform& t = object.transform();
    switch (kind) {
        case Kind::Move: {
            // The jump must come first, because a relative end is measured from it: from x = 1 and
            // to x = 2 end at 3.
            if (useFrom) t.SetPosition(from);
            _tween = Tween::Move(t, relative ? t.position() + to : to, duration);
            break;
        }
        case Kind::LocalMove: {
            if (useFrom) t.SetLocalPosition(from);
            _tween = Tween::LocalMove(t, relative ? t.localPosition() + to : to, duration);
            break;
        }
        case Kind::Rotate: {
            if (useFrom) t.SetEulerAngles(from);
            // A relative turn is meant literally (a full spin of 360 is not "no turn").
            _tween = relative ? Tween::RotateTo(t, t.eulerAngles() + to, duration, false)
                              : Tween::RotateTo(t, to, duration, true);
            break;
        }
        case Kind::LocalRotate: {
            if (useFrom) t.SetLocalEulerAngles(from);
            _tween = relative ? Tween::LocalRotateTo(t, t.localEulerAngles() + to, duration, false)
                              : Tween::LocalRotateTo(t, to, duration, true);
            break;
        }
        case Kind::Scale: {
            // Relative scale is added, not multiplied: a scale of 2 with to = 1 ends at 3.
            if (useFrom) t.SetLocalScale(from);
            _tween = Tween::ScaleTo(t, relative ? t.localScale() + to : to, duration);
            break;
        }
        case Kind::Fade: {
            if (useFrom)
                for (Tintable* tintable : object.GetComponentsInChildren<Tintable>(true)) tintable->SetAlpha(fromAlpha);
            _tween = Tween::FadeAll(object, toAlpha, duration);
            break;
        }
    }
    // These settings reach the tween in time because its first step comes in a later frame.
    _tween.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUnscaled(unscaledTime);
}

}  // namespace engine
