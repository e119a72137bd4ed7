#pragma once
#include <memory>

#include "platform/render/MeshData.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod {
    Horizontal,  ///< from the left (fillOrigin 0) or the right (1)
    Vertical,    ///< from the bottom (0) or the top (1)
    Radial360,   ///< clockwise from the top
};

/// A UI picture: a sprite stretched over the rectangle, or without one a plain rectangle in
/// `color` with `cornerRadius` (canvas units) rounding. Filled images show `fillAmount` (0..1)
/// of themselves.
class Image : public Behaviour<Image, Graphic> {
public:
    std::shared_ptr<Sprite> sprite;
    float cornerRadius = 0.0f;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    /// A sprite keeps its own proportions: as large as fits in the rectangle, centred on it.
    bool preserveAspect = false;

    void Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) override;

private:
    /// Draws `mesh` at `m` (its box `half` either side of the origin) from a picture drawn once at
    /// its size and place within a pixel, once it has looked the same for a frame; false when not
    /// (moving or changing, turned, or too big: draw the triangles then).
    bool DrawBaked(Graphics& graphics, const MeshData& mesh, uint64_t shape, const glm::mat4& m, glm::vec2 half,
                   const Color& tint);

    MeshData _clipped;   // scratch for fills
    uint64_t _look = 0;  // how it was drawn last, and for how many frames since
    int _steadyFrames = 0;
};

}  // namespace engine
