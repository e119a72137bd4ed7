#pragma once
#include <string>

#include "platform/render/FontLibrary.h"
#include "platform/ui/Graphic.h"

namespace engine {

// Laid out as the grid it is: Text reads the anchor / 3 as the row and % 3 as the column.
// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

/// A UI label in DejaVu Sans (Bold for titles), `fontSize` canvas units tall, placed in its
/// rectangle by `alignment`; lines break at '\n' only. "" draws nothing. Rendered at the pixel
/// size it covers on screen and cached, so steady text costs one textured quad per frame. While
/// its size on screen keeps changing (a pulse, a pop-in), it is drawn from a few cached sizes on
/// a ladder, scaled, instead of being rendered anew every frame.
/// With `bestFit`, a text too wide or too tall for its rectangle is drawn smaller, down to
/// `minFontSize`, so a long number keeps clear of what sits beside it; a text that fits is drawn
/// at `fontSize` exactly as without it.
class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    float fontSize = 48.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// A soft drop shadow, drawn when its alpha is above 0; offset in canvas units.
    Color shadowColor = Color::Clear();
    glm::vec2 shadowOffset{0.0f, -4.0f};
    bool bestFit = false;
    float minFontSize = 12.0f;

    void Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) override;

    /// Where the text was last drawn, in its element's units (its shadow aside); empty before.
    const UiRect& drawnRect() const { return _drawn; }

private:
    /// The pixel size `text` is drawn at: `pixelSize`, or smaller when best fit shrinks it.
    int FittedPixelSize(Graphics& graphics, const UiRect& rect, float pixelsPerUnit, int pixelSize);

    // The last fit, kept so a steady text is measured once, not every frame.
    std::string _fitText;
    FontStyle _fitStyle = FontStyle::Normal;
    int _fitRequested = 0, _fitMinimum = 0, _fitResult = 0;
    glm::ivec2 _fitSpace{0, 0};
    UiRect _drawn{};
    int _lastPixelSize = 0;
    int _steadyFrames = 0;
};

}  // namespace engine
