#include "shooter/BubbleShooterTouchInput.h"

#include "platform/input/Input.h"
#include "shooter/TimeManager.h"

void BubbleShooterTouchInput::Awake() {
    _shooter = GetComponent<BubbleShooter>();
    _cam = engine::Camera::main();
}

void BubbleShooterTouchInput::HandleInput() {
    // One shot at a time: a release during the flight is lost, not kept for the landing.
    if (!_shooter || _shooter->SomethingIsBeingShot()) return;
    // A paused game leaves the board alone: a drag would aim and its release fire at Resume.
    if (TimeManager::Paused()) return;
    if (engine::Input::GetMouseButton(0)) Drag();
    if (engine::Input::GetMouseButtonUp(0)) _shooter->Shoot();
}

void BubbleShooterTouchInput::Drag() {
    if (!_cam) return;
    glm::vec3 screen = engine::Input::mousePosition();
    screen.z = 0.0f;
    const glm::vec3 p = _cam->ScreenToWorldPoint(screen);
    if (p.y > transform().position().y + BubbleShooter::AimThreshold)
        _shooter->AimTowards(p);
    else
        _shooter->AbandonAiming();
}
