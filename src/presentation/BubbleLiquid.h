#pragma once
#include <glm/vec3.hpp>

#include "bubbles/Bubble.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

/// The liquid inside a bubble: every frame it tells its renderer how full the glass is and how far
/// the surface tilts against the bubble's sideways motion, swaying to and fro while it moves. Off
/// screen it rests once the level has run for a few seconds.
class BubbleLiquid : public engine::Behaviour<BubbleLiquid> {
public:
    static inline const int s_WobbleX = engine::Material::PropertyToID("_WobbleX");
    static inline const int s_WobbleZ = engine::Material::PropertyToID("_WobbleZ");
    static inline const int s_FillAmount = engine::Material::PropertyToID("_FillAmount");

    /// Fill level, 0 to 1; BubbleEffects fills it to 1 and lets it settle back when the bubble is made.
    float fillAmount = 0.8f;
    /// Random spread (0 to 0.2) applied to fillAmount once, when the liquid is made.
    float fillVariation = 0.0f;
    /// Tilt per unit of sideways speed, and the largest tilt.
    float maxWobble = 10.0f;
    /// How many times a second the tilted surface swings to and fro; a negative value swings the
    /// other way first.
    float wobbleSpeedMove = 5.0f;
    /// How fast, per second, the tilt falls back toward level.
    float recovery = 1.0f;
    /// The bubble the liquid is in (for designers; unused in play).
    engine::Ref<Bubble> parentBubble;
    /// The liquid's renderer; its own material instance gets the values.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    /// The liquid mesh's bounds in its own units. The level is measured down from their centre, so
    /// a centre above the middle of the glass draws a given fillAmount lower.
    engine::Bounds mesh;

    void Awake() override;
    void Update() override;

private:
    float _time = 0.0f;  // the level's clock at this update, which the sway follows
    float _wobbleAmountToAddX = 0.0f;
    float _pulse = 0.0f;
    float _wobbleAmountX = 0.0f;
    glm::vec3 _lastPos{0.0f};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _currPos{0.0f};
    glm::vec3 _worldPos{0.0f};
    glm::vec3 _pos{0.0f};
    engine::Ref<engine::Camera> _camera;
};
