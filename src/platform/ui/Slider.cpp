/*
 * Holds a value in 0..1 and shows it by moving the anchors of two other elements. A press or a
 * drag goes through DragTo to SetValue, which notifies listeners but touches no rectangle; the
 * fill and handle follow when ApplyToRects runs in the next layout. Create builds the object tree
 * and wires those references.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace engine {

void Slider::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    // Compared after clamping, so dragging on past an end does not notify again: at 1, a request
    // for 1.3 becomes 1 and stops here.
    if (value == _value) return;
    _value = value;
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) { _value = std::clamp(value, 0.0f, 1.0f); }

void Slider::ApplyToRects() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0.0f, 0.0f};
        // With no size delta the fill's width is the value's share of its parent: 0.25 of a 200
        // unit area is 50.
        fill->anchorMax = {_value, 1.0f};
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = handle->anchorMax.x = _value;
    }
}

void Slider::DragTo(glm::vec2 local) {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const UiRect r = own->rect();
    // Guards the division below. With a rectangle from -100 to 100, a press at 50 gives 150 / 200
    // = 0.75.
    if (r.size().x <= 0.0f) return;
    SetValue((local.x - r.min.x) / r.size().x);
}

void Slider::OnPointerPress(glm::vec2 local) { DragTo(local); }
void Slider::OnPointerMove(glm::vec2 local, bool) { DragTo(local); }

Slider& Slider::Create(Transform& parent, glm::vec2 size, const Color& background, const Color& fill,
                       const Color& handleColor) {
    Engine& engine = parent.gameObject().engine();
    SceneObject& root = engine.CreateObject("Slider", &parent);
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.sizeDelta = size;
    auto& slider = root.AddComponent<Slider>();

    SceneObject& back = engine.CreateObject("Background", &root.transform());
    back.AddComponent<RectTransform>().Stretch();
    auto& backImage = back.AddComponent<Image>();
    backImage.color = background;
    backImage.cornerRadius = 0.5f * size.y;
    backImage.raycastTarget = false;

    // The fill area is inset so the rounded fill sits inside the background's rim.
    const float inset = std::max(2.0f, 0.14f * size.y);
    SceneObject& area = engine.CreateObject("Fill Area", &root.transform());
    auto& areaRect = area.AddComponent<RectTransform>();
    areaRect.Stretch();
    // The delta takes the inset off both sides. For a height of 40 the inset is 5.6, the area 28.8
    // high and the fill's radius 14.4, still half its height.
    areaRect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    SceneObject& fillObject = engine.CreateObject("Fill", &area.transform());
    auto& fillRect = fillObject.AddComponent<RectTransform>();
    fillRect.Stretch();
    auto& fillImage = fillObject.AddComponent<Image>();
    fillImage.color = fill;
    fillImage.cornerRadius = 0.5f * size.y - inset;
    fillImage.raycastTarget = false;
    slider.fillRect = fillRect;

    if (handleColor.a > 0.0f) {
        // Created after the fill under the same parent, so it is drawn over it. Its radius is half
        // its side, which makes it round.
        SceneObject& handle = engine.CreateObject("Handle", &area.transform());
        auto& handleRect = handle.AddComponent<RectTransform>();
        handleRect.anchorMin = {0.0f, 0.5f};
        handleRect.anchorMax = {0.0f, 0.5f};
        handleRect.sizeDelta = glm::vec2(size.y * 1.5f);
        auto& handleImage = handle.AddComponent<Image>();
        handleImage.color = handleColor;
        handleImage.cornerRadius = size.y * 0.75f;
        slider.handleRect = handleRect;
        slider.targetGraphic = handleImage;
    }
    slider.ApplyToRects();
    return slider;
}

}  // namespace engine
