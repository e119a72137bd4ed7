/*
 * Tracks a press from start to release, tints the target graphic to match, and reports a click at
 * the end.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::Tint(bool down) {
    if (Graphic* target = Target()) target->SetStateTint(down ? pressedColor : Color::White());
}

void Button::OnPointerPress(glm::vec2) {
    _pressed = true;
    Tint(true);
}

void Button::OnPointerMove(glm::vec2, bool inside) { Tint(_pressed && inside); }

void Button::OnPointerRelease(glm::vec2, bool inside) {
    const bool click = _pressed && inside && interactable;
    _pressed = false;
    Tint(false);
    // Runs last, when the button's own state is already reset.
    if (click) onClick.Invoke();
}

void Button::OnDisable() {
    _pressed = false;
    Tint(false);
}

}  // namespace engine
