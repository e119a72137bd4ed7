/*
 * Measures how long the player has been idle and looks for anything still in motion. Applied input
 * only sets a flag; the hook at the input stage then folds that flag into the quiet time and
 * clears it. WhatMoves tests the quiet time first and falls through to PlayMotion, which checks
 * claims, bodies, tweens, animators and lastly what was reported through Stir. Claims are counted
 * in a shared number that each Claim raises when made and lowers once when released.
 */
#include "platform/core/RestWatch.h"

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/TweenSystem.h"

namespace engine {

RestWatch::Claim::Claim(const RestWatch& watch) : _count(watch._claims) { ++*_count; }

void RestWatch::Claim::Release() {
    // A default-made, moved-from or already released claim has no count, so releasing it does
    // nothing.
    if (_count) --*_count;
    _count.reset();
}

RestWatch::Claim& RestWatch::Claim::operator=(Claim&& other) noexcept {
    if (this != &other) {
        Release();
        // The move leaves the other claim empty, so its destructor does not lower the count a
        // second time; the total stays as it was.
        _count = std::move(other._count);
    }
    return *this;
}

RestWatch::RestWatch(Engine& engine) : _engine(engine) {
    // Made first, so its input stage runs before the count below looks at what it applied.
    InputSystem& input = engine.Service<InputSystem>();
    _applied = input.OnApplied.Subscribe([this](const InputSystem::InputEvent&) { _inputThisFrame = true; });
    _hook = engine.AddHook(FrameStage::Input, [this] { AfterInput(); });
}

RestWatch::~RestWatch() { _engine.RemoveHook(_hook); }

RestWatch::Claim RestWatch::Hold() { return Claim(Engine::Current().Service<RestWatch>()); }

void RestWatch::AfterInput() {
    const InputSystem* input = _engine.FindService<InputSystem>();
    const bool touched = _inputThisFrame || (input && input->pointerHeld());
    _inputThisFrame = false;
    // Real time, so a pause does not stop it: 0.5 quiet seconds and a 0.02 frame give 0.52, and a
    // touch puts it back to 0.
    _quiet = touched ? 0.0f : _quiet + _engine.time().unscaledDeltaTime;
}

RestWatch::Motion RestWatch::WhatMoves() const {
    // Cheapest first: while the player plays, the first test answers.
    if (_inputThisFrame || _quiet < QUIET_SECONDS) return Motion::Input;
    return PlayMotion();
}

RestWatch::Motion RestWatch::PlayMotion() const {
    if (*_claims > 0) return Motion::Claim;
    // With game time standing still (paused), only what runs on real time can move.
    const bool scaledRuns = _engine.time().timeScale > 0.0f;
    if (const PhysicsWorld* world = scaledRuns ? _engine.FindService<PhysicsWorld>() : nullptr) {
        for (const Rigidbody2D* body : world->bodies()) {
            switch (body->bodyType()) {
                case RigidbodyType2D::Dynamic:
                    if (body->isAwake()) return Motion::Body;
                    break;
                case RigidbodyType2D::Kinematic:
                    if (body->velocity() != glm::vec2(0.0f) || body->angularVelocity() != 0.0f) return Motion::Body;
                    break;
                case RigidbodyType2D::Static: break;
            }
        }
    }
    if (const TweenSystem* tweens = _engine.FindService<TweenSystem>(); tweens && tweens->AnyEnding(scaledRuns))
        return Motion::Tween;
    if (const AnimatorSystem* animators = _engine.FindService<AnimatorSystem>();
        animators && animators->AnyEnding(scaledRuns))
        return Motion::Animation;
    // A report counts only while the frame number it was stored with is current, so it lapses by
    // itself and nothing has to clear it.
    if (_stirredFrame == _engine.time().frameCount) return _stirred;
    return Motion::None;
}

void RestWatch::Stir(Motion what) {
    _stirred = what;
    _stirredFrame = _engine.time().frameCount;
}

}  // namespace engine
