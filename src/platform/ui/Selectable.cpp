/*
 * Picks the graphic a control tints: the assigned one, else its own object's.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"

namespace engine {

Graphic* Selectable::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetComponent<Graphic>();
}

}  // namespace engine
