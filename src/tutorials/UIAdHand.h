#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

/// A hand cursor for recording adverts: it follows the pointer and plays its "Click" animation
/// at every press. Placed in a scene by hand; nothing in the game spawns it.
class UIAdHand : public engine::Behaviour<UIAdHand> {
public:
    /// World units in front of the camera the hand is placed at.
    static constexpr float Depth = 10.0f;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Animator> _animator;
};
