#include "presentation/FallingBubble.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "presentation/BubbleEffects.h"

namespace {

// A bubble at the formation's edge is thrown out at most this fast, one near its middle hardly
// at all; every one gets the same small hop first, so the cut reads as a release, not a drop.
constexpr float THROW_PER_UNIT = 0.9f;
constexpr float MAX_THROW = 4.0f;
constexpr float HOP = 4.0f;
// A tumble is a turn or so on the way down, faster for a bubble thrown harder.
constexpr float BASE_SPIN = 240.0f;
constexpr float SPIN_PER_THROW = 60.0f;
// How much neighbours' throws differ: up to half this sideways either way, the hop 75 to 125 %.
constexpr float SPREAD = 1.6f;

/// A number from 0 to 1 that looks random from place to place but is always the same for a place
/// (and for a `salt`): the fall's own variety, which leaves the game's random numbers alone.
float Scatter(glm::vec2 at, float salt) {
    const float wave = std::sin(glm::dot(at, glm::vec2(12.9898f, 78.233f)) + 37.719f * salt) * 43758.547f;
    return wave - std::floor(wave);
}

}  // namespace

void FallingBubble::Launch(glm::vec2 at, glm::vec2 formationCentre) {
    const float sideways = std::clamp((at.x - formationCentre.x) * THROW_PER_UNIT, -MAX_THROW, MAX_THROW);
    velocity = {sideways + SPREAD * (Scatter(at, 1.0f) - 0.5f), HOP * (0.75f + 0.5f * Scatter(at, 2.0f))};
    // Thrown right, it rolls clockwise (a negative turn about the view's axis), and the other way.
    spin = sideways >= 0.0f ? -(BASE_SPIN + SPIN_PER_THROW * sideways) : BASE_SPIN - SPIN_PER_THROW * sideways;
}

void FallingBubble::Update() {
    if (_burst) return;
    const float dt = engine::Time::deltaTime();
    _age += dt;
    velocity.y -= gravity * dt;
    engine::Transform& pose = transform();
    pose.SetPosition(pose.position() + glm::vec3(velocity * dt, 0.0f));
    glm::vec3 euler = pose.eulerAngles();
    euler.z += spin * dt;
    pose.SetEulerAngles(euler);

    bool nearTheFloor = false;
    if (engine::Camera* camera = engine::Camera::main())
        nearTheFloor = velocity.y < 0.0f && camera->WorldToViewportPoint(pose.position()).y <= burstViewportHeight;
    if (nearTheFloor || _age >= lifetime) Burst();
}

void FallingBubble::Burst() {
    if (_burst) return;
    _burst = true;
    if (data) BubbleEffects::ShowBurst(gameObject().engine(), *data, transform().position());
    gameObject().engine().Destroy(gameObject());
}
