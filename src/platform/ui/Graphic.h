#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Tintable.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Graphics;

/// Base of the UI pieces that draw (Image, Text): a colour, and a state tint that controls
/// (Button) multiply in for press feedback. Drawn by its canvas in hierarchy order.
class Graphic : public Component, public Tintable {
public:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other), Tintable(other), color(other.color), raycastTarget(other.raycastTarget) {}

    Color color = Color::White();
    /// Whether a press on it counts as a press on the control it belongs to.
    bool raycastTarget = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    /// The colour drawn: `color` times the state tint.
    Color drawColor() const { return color * _stateTint; }
    void SetStateTint(const Color& tint) { _stateTint = tint; }

    /// Draws `rect` (in the element's space) through `localToScreen`; `pixelsPerUnit` is how many
    /// screen pixels one of the element's units covers.
    virtual void Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) = 0;

private:
    Color _stateTint = Color::White();
};

}  // namespace engine
