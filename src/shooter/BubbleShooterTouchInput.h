#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "shooter/BubbleShooter.h"

/// Reads the pointer every frame and drives the shooter on the same object: a held pointer aims
/// (or abandons the aim when it is not clearly above the shooter), a release fires. A press that
/// began on a UI control never reaches it, and while the game is paused nothing does.
class BubbleShooterTouchInput : public engine::Behaviour<BubbleShooterTouchInput> {
public:
    void Awake() override;
    void Update() override { HandleInput(); }

private:
    void HandleInput();
    void Drag();

    engine::Ref<BubbleShooter> _shooter;
    engine::Ref<engine::Camera> _cam;
};
