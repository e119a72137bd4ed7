#include "platform/ui/Text.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Graphics.h"

namespace engine {

void Text::Draw(Graphics& graphics, const glm::mat4& localToScreen, const UiRect& rect, float pixelsPerUnit) {
    if (text.empty() || pixelsPerUnit <= 0.0f) return;
    const int pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
    if (pixelSize < 1) return;
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const TextLineAlign lines = column == 0 ? TextLineAlign::Left : column == 1 ? TextLineAlign::Center : TextLineAlign::Right;
    const TextureRef texture = graphics.TextTexture(text, pixelSize, fontStyle, lines);
    if (!texture) return;
    const glm::vec2 size = glm::vec2(float(texture.width), float(texture.height)) / pixelsPerUnit;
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
