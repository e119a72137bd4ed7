#pragma once
#include "platform/render/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

/// A pressable control: `onClick` runs once when a press that began on the button is released
/// inside it. While held with the pointer over it, its target graphic is tinted `pressedColor`.
class Button : public Behaviour<Button, Selectable> {
public:
    UiEvent<> onClick;
    Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};

    bool isPressed() const { return _pressed; }

    void OnPointerPress(glm::vec2 local) override;
    void OnPointerMove(glm::vec2 local, bool inside) override;
    void OnPointerRelease(glm::vec2 local, bool inside) override;
    void OnDisable() override;

private:
    void Tint(bool down);
    bool _pressed = false;
};

}  // namespace engine
