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

void Text::Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) {
    if (text.empty() || pixelsPerUnit <= 0.0f) return;
    const int pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
    if (pixelSize < 1) return;
    _steadyFrames = pixelSize == _lastPixelSize ? _steadyFrames + 1 : 0;
    _lastPixelSize = pixelSize;
    const int rasterSize = _steadyFrames >= STEADY_FRAMES ? pixelSize : LadderSize(pixelSize);
    // Texture pixels per element unit: less than pixelsPerUnit when drawn from a bigger raster.
    const float texelsPerUnit = pixelsPerUnit * float(rasterSize) / float(pixelSize);
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const TextLineAlign lines = column == 0 ? TextLineAlign::Left : column == 1 ? TextLineAlign::Center : TextLineAlign::Right;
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
    const Color tint = drawColor();
    if (shadowColor.a > 0.0f)
        graphics.DrawQuad(texture, localToScreen, min + shadowOffset, min + shadowOffset + size, {0, 0, 1, 1},
                          shadowColor.WithAlpha(shadowColor.a * tint.a));
    graphics.DrawQuad(texture, localToScreen, min, min + size, {0, 0, 1, 1}, tint);
}

}  // namespace engine
