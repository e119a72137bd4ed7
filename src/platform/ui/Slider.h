#pragma once
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Transform;

/// A horizontal bar showing `value` 0..1: `fillRect` spans its parent (the fill area) from the
/// left up to the value, `handleRect` stands at the value. Interactable sliders follow a press
/// (dragging sets the value); a display-only bar (interactable false) takes no presses.
class Slider : public Behaviour<Slider, Selectable> {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return _value; }
    /// Clamps to 0..1; listeners hear of real changes only.
    void SetValue(float value);
    /// Without notifying listeners.
    void SetValueWithoutNotify(float value);

    /// A ready slider under `parent`: a rounded background, a fill area with its fill, and a round
    /// handle (none when handleColor is transparent). Sizes in canvas units.
    static Slider& Create(Transform& parent, glm::vec2 size, const Color& background, const Color& fill,
                          const Color& handleColor);

    void OnPointerPress(glm::vec2 local) override;
    void OnPointerMove(glm::vec2 local, bool inside) override;
    void OnPointerRelease(glm::vec2, bool) override {}

private:
    friend class UISystem;
    /// Moves the fill and handle anchors to the value (done at each layout).
    void ApplyToRects();
    void DragTo(glm::vec2 local);
    float _value = 0.0f;
};

}  // namespace engine
