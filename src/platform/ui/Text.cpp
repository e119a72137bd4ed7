#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Graphics.h"

namespace engine {

namespace {
constexpr int STEADY_FRAMES = 8;  // frames at one size before it is rendered exactly
constexpr float LADDER_STEP = 1.08f;

/// The smallest size of the ladder (8 % apart) at or above `size`.
int LadderSize(int size) {
    if (size <= 12) return size;
    const float k = std::ceil(std::log(float(size)) / std::log(LADDER_STEP) - 1e-4f);
    return std::max(size, static_cast<int>(std::lround(std::pow(LADDER_STEP, k))));
}
}  // namespace

int Text::FittedPixelSize(Graphics& graphics, const UiRect& rect, float pixelsPerUnit, int pixelSize) {
    const glm::vec2 space = rect.size() * pixelsPerUnit;
    const glm::ivec2 room(static_cast<int>(std::floor(space.x + 1e-3f)), static_cast<int>(std::floor(space.y + 1e-3f)));
    const int minimum = std::clamp(static_cast<int>(std::lround(minFontSize * pixelsPerUnit)), 1, pixelSize);
    if (text == _fitText && fontStyle == _fitStyle && pixelSize == _fitRequested && minimum == _fitMinimum &&
        room == _fitSpace)
        return _fitResult;
    FontLibrary& fonts = graphics.fonts();
    auto fits = [&](int size) {
        const auto [w, h] = fonts.Measure(text, size, fontStyle);
        return w <= room.x && h <= room.y;
    };
    int size = pixelSize;
    if (!fits(size)) {
        // Text grows about in proportion to its size: start from the proportional guess, then
        // step down to the first size that really fits (hinting rounds each glyph).
        const auto [w, h] = fonts.Measure(text, size, fontStyle);
        const float scale = std::min(w > 0 ? float(room.x) / float(w) : 1.0f, h > 0 ? float(room.y) / float(h) : 1.0f);
        size = std::clamp(static_cast<int>(std::floor(float(pixelSize) * scale)), minimum, pixelSize - 1);
        while (size < pixelSize - 1 && fits(size + 1)) ++size;
        while (size > minimum && !fits(size)) --size;
    }
    _fitText = text;
    _fitStyle = fontStyle;
    _fitRequested = pixelSize;
    _fitMinimum = minimum;
    _fitSpace = room;
    _fitResult = size;
    return size;
}

void Text::Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) {
    _drawn = {};
    if (text.empty() || pixelsPerUnit <= 0.0f) return;
    const int wanted = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
    if (wanted < 1) return;
    const int pixelSize = bestFit ? FittedPixelSize(graphics, rect, pixelsPerUnit, wanted) : wanted;
    // A shrunk text keeps its shadow in proportion.
    const glm::vec2 shadowShift = shadowOffset * (float(pixelSize) / float(wanted));
    // A text's first size counts as steady: a screen that builds its labels anew after each change
    // (the level editor's panels) would otherwise show them soft for the first frames every time.
    // Only a size that changes after that (a tween) goes to the ladder until it holds again.
    _steadyFrames = pixelSize == _lastPixelSize ? _steadyFrames + 1 : _lastPixelSize == 0 ? STEADY_FRAMES : 0;
    _lastPixelSize = pixelSize;
    const int rasterSize = _steadyFrames >= STEADY_FRAMES ? pixelSize : LadderSize(pixelSize);
    // Texture pixels per element unit: less than pixelsPerUnit when drawn from a bigger raster.
    const float texelsPerUnit = pixelsPerUnit * float(rasterSize) / float(pixelSize);
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const TextLineAlign lines = column == 0   ? TextLineAlign::Left
                                : column == 1 ? TextLineAlign::Center
                                              : TextLineAlign::Right;
    const TextureRef texture = graphics.TextTexture(text, rasterSize, fontStyle, lines);
    if (!texture) return;
    const glm::vec2 size = glm::vec2(float(texture.width), float(texture.height)) / texelsPerUnit;
    glm::vec2 min;
    min.x = column == 0 ? rect.min.x : column == 1 ? rect.center().x - 0.5f * size.x : rect.max.x - size.x;
    min.y = row == 0 ? rect.max.y - size.y : row == 1 ? rect.center().y - 0.5f * size.y : rect.min.y;
    // Snap to whole pixels on overlay canvases so glyphs stay crisp.
    const glm::vec4 screen = localToScreen * glm::vec4(min, 0.0f, 1.0f);
    const glm::vec2 snap = (glm::round(glm::vec2(screen)) - glm::vec2(screen)) / pixelsPerUnit;
    min += snap;
    _drawn = {min, min + size};
    const Color tint = drawColor();
    if (shadowColor.a > 0.0f)
        graphics.DrawQuad(texture, localToScreen, min + shadowShift, min + shadowShift + size, {0, 0, 1, 1},
                          shadowColor.WithAlpha(shadowColor.a * tint.a));
    graphics.DrawQuad(texture, localToScreen, min, min + size, {0, 0, 1, 1}, tint);
}

}  // namespace engine
