#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// Base of the UI controls that take presses (Button, Slider). A press that begins inside an
/// interactable control's rectangle belongs to it until release; the game does not see it.
/// Points are in the control's own space (see RectTransform::rect).
class Selectable : public Component {
public:
    Selectable() = default;
    Selectable(const Selectable& other)
        : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic) {}

    bool interactable = true;
    /// The graphic tinted for feedback; empty means the Image (or other Graphic) on this object.
    Ref<Graphic> targetGraphic;

    virtual void OnPointerPress(glm::vec2 local) = 0;
    virtual void OnPointerMove(glm::vec2 local, bool inside) = 0;
    virtual void OnPointerRelease(glm::vec2 local, bool inside) = 0;

protected:
    Graphic* Target() const;
};

}  // namespace engine
