#include "presentation/BubbleLiquid.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "bubbles/Bubble.h"
#include "platform/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

// Bubbles spawned far out of view settle with everything else in the level's first seconds;
// after that an off-screen liquid is left alone.
constexpr float SETTLING_SECONDS = 5.0f;
constexpr float TWO_PI = 6.2831855f;

bool InView(const glm::vec3& viewport) {
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

}  // namespace

void BubbleLiquid::Awake() {
    _lastPos = transform().position();
    _camera = engine::Camera::main();
    fillAmount += engine::Random::Range(-fillVariation, fillVariation);
}

void BubbleLiquid::Update() {
    const float dt = engine::Time::deltaTime();
    // Paused: no game time has passed, so there is no speed to measure; the liquid shows what it
    // showed and picks up again when time runs.
    if (dt <= 0.0f) return;
    const glm::vec3 position = transform().position();
    if (_camera && engine::Time::timeSinceLevelLoad() > SETTLING_SECONDS &&
        !InView(_camera->WorldToViewportPoint(position)))
        return;

    _currPos = position;
    // Last minus current: moving right tilts the surface with a negative value.
    _velocity = (_lastPos - _currPos) / dt;
    _wobbleAmountToAddX = std::clamp(_velocity.x * maxWobble, -maxWobble, maxWobble);
    // The surface swings to and fro wobbleSpeedMove times a second on the level's clock: the
    // bubbles of a formation move as one, so their liquids sway together.
    _time = engine::Time::timeSinceLevelLoad();
    _wobbleAmountToAddX = glm::mix(_wobbleAmountToAddX, 0.0f, std::clamp(dt * recovery, 0.0f, 1.0f));
    _pulse = TWO_PI * wobbleSpeedMove;
    // Most bubbles rest most of the time: a level surface needs no swing worked out.
    _wobbleAmountX = _wobbleAmountToAddX == 0.0f ? 0.0f : _wobbleAmountToAddX * std::sin(_pulse * _time);

    _worldPos = transform().TransformPoint(mesh.center);
    _pos = _worldPos - _currPos - glm::vec3(0.0f, fillAmount, 0.0f);
    if (meshRenderer) {
        engine::Material& material = meshRenderer->material;
        material.SetFloat(s_WobbleX, _wobbleAmountX);
        material.SetFloat(s_WobbleZ, 0.0f);
        material.SetVector(s_FillAmount, glm::vec4(_pos, 0.0f));
    }
    _lastPos = _currPos;
}
