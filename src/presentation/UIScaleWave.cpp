#include "presentation/UIScaleWave.h"

#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Varnok::Visual {

namespace {
constexpr double TURN = 2.0 * std::numbers::pi;
}

void UIScaleWave::Awake() { _initialScale = transform().localScale(); }

void UIScaleWave::OnEnable() { _phaseKnown = false; }

void UIScaleWave::Update() {
    // The phase is the real time since the start times the speed, kept to one turn. Taken from the
    // clock once, then advanced by each frame's real step: a clock read as float and multiplied
    // overflows to infinity after one huge step (sin of it is NaN, which hides the element), and
    // a clock that large no longer moves by a frame's step, so the pulse would stand still.
    const engine::TimeState& time = gameObject().engine().time();
    const double speed = static_cast<double>(_speed);
    const double phase =
        _phaseKnown ? _phase + static_cast<double>(time.unscaledDeltaTime) * speed : time.realtimeSinceStartup * speed;
    _phase = std::fmod(phase, TURN);
    _phaseKnown = true;
    const float s = 1.0f + _amount * static_cast<float>(std::sin(_phase));
    transform().SetLocalScale(glm::vec3(s));
}

void UIScaleWave::OnDisable() { transform().SetLocalScale(_initialScale); }

}  // namespace Varnok::Visual
