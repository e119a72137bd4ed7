#include "tutorials/UIAdHand.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

void UIAdHand::Awake() {
    _camera = engine::Camera::main();
    _animator = GetComponent<engine::Animator>();
}

void UIAdHand::Update() {
    // A camera that woke after the hand registers as main only then.
    if (!_camera) _camera = engine::Camera::main();
    if (!_camera) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    transform().SetPosition(_camera->ScreenToWorldPoint({pointer.x, pointer.y, Depth}));
    if (engine::Input::GetMouseButtonDown(0) && _animator) _animator->Play("Click", 0, 0.0f);
}
