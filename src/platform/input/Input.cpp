/*
 * Forwards static input queries to the InputSystem of the current engine, which is looked up
 * afresh on each call, so no state is held here.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace engine {

namespace {
InputSystem& System() { return Engine::Current().Service<InputSystem>(); }
}  // namespace

// The button number is tested first, so for other buttons the input system is not looked up at
// all.
bool Input::GetMouseButton(int button) { return button == 0 && System().GetButton(); }
bool Input::GetMouseButtonDown(int button) { return button == 0 && System().GetButtonDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && System().GetButtonUp(); }
glm::vec3 Input::mousePosition() { return glm::vec3(System().pointerPosition(), 0.0f); }
bool Input::anyKey() { return System().anyKey(); }
bool Input::anyKeyDown() { return System().anyKeyDown(); }
bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyDown(std::string_view name) {
    // A name that maps to no key gives None, which reads as not pressed.
    const KeyCode key = InputSystem::KeyFromName(name);
    return key != KeyCode::None && System().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }

}  // namespace engine
