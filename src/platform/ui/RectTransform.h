#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

/// A rectangle in canvas units, (0, 0) at the bottom left.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return 0.5f * (min + max); }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

/// Places a UI element inside its parent's rectangle. The anchors (0..1 of the parent) give a
/// reference point or, when min and max differ, a stretched area; `sizeDelta` adds to the
/// anchored size and `anchoredPosition` moves the pivot off the anchor point. The object's
/// Transform adds on top: its local position moves the element (tweens can move UI), its local
/// scale and z rotation apply about the pivot.
class RectTransform : public Behaviour<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// On a direct child of an overlay canvas: laid out against the whole output rather than the
    /// play column, for what must reach the screen's edges on any shape (a dim behind a panel, a
    /// fade). Elsewhere it has no effect.
    bool coverScreen = false;

    /// Fills the parent: anchors 0..1, no size delta, no offset.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }

    /// This element's rectangle in its own space (the pivot at the origin), as laid out for the
    /// frame drawn last (or the latest press).
    UiRect rect() const { return _rect; }
    /// From this element's space to screen pixels, as laid out last.
    const glm::mat4& localToScreen() const { return _localToScreen; }

private:
    friend class UISystem;
    UiRect _rect;
    glm::mat4 _localToScreen{1.0f};
};

}  // namespace engine
