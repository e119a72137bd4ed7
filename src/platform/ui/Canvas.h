#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  ///< over the whole screen, scaled from the reference resolution
    WorldSpace,          ///< a rectangle in the world, seen through the main camera
};

/// The root of a UI tree; its children with RectTransforms are laid out in it and drawn after
/// every world renderer, in hierarchy order, canvases by sortingOrder then creation.
///
/// Overlay: laid out in the output's play column (Graphics::playColumn; a child may cover the whole
/// output, RectTransform::coverScreen); one canvas unit is `scaleFactor()` pixels, blended in log
/// space between matching the column's reference width (matchWidthOrHeight 0, the default: a
/// taller phone shows more height) and height (1). World space: the canvas rectangle is its RectTransform's size
/// (canvas units) around its pivot, placed by the object's Transform (scale converts canvas units to world units).
class Canvas : public Behaviour<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    /// Pixels per canvas unit of an overlay canvas on the current screen.
    float scaleFactor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    uint64_t _serial = 0;
};

}  // namespace engine
