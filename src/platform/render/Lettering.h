#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Sprite.h"

namespace engine {

/// A word in styled lettering, baked once into an image sprite: letters filled with a vertical
/// gradient, a thick outline round them and a drop shadow under both, the way casual games draw
/// their praise. The UI and sprite renderers then draw it as one textured quad.
class Lettering {
public:
    struct Style {
        int pixelSize = 120;  ///< the font's size in image pixels
        FontStyle fontStyle = FontStyle::Bold;
        /// The letters' fill from their top row of ink to their bottom row.
        Color top = Color::White();
        Color bottom = Color::White();
        Color outline = Color::Black();
        int outlineWidth = 8;  ///< pixels; 0 for none
        /// Drawn under the outlined letters, `shadowOffset` image pixels right and down; none when clear.
        Color shadow = Color::Clear();
        glm::ivec2 shadowOffset{0, 8};
    };

    /// `text` (one line) as a sprite, `pixelsPerUnit` image pixels to the world unit; the image has
    /// 2 clear pixels round the shadow and outline. Null for "" or when no font is available.
    static std::shared_ptr<Sprite> Make(FontLibrary& fonts, const std::string& text, const Style& style,
                                        float pixelsPerUnit = 100.0f);
};

}  // namespace engine
