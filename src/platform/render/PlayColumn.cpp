#include "platform/render/PlayColumn.h"

#include <algorithm>

namespace engine {

PlayColumn::Rect PlayColumn::Fit(glm::ivec2 screen, const SafeInsets& insets) {
    // The usable area: the output less what the platform keeps, never less than a pixel, and
    // never starting outside the output when the insets alone are wider than it.
    const float left = float(std::clamp(insets.left, 0, std::max(0, screen.x - 1)));
    const float bottom = float(std::clamp(insets.bottom, 0, std::max(0, screen.y - 1)));
    const float width = std::max(1.0f, float(screen.x) - left - float(std::max(0, insets.right)));
    const float height = std::max(1.0f, float(screen.y) - bottom - float(std::max(0, insets.top)));

    glm::vec2 size(width, height);
    if (width > height * WIDEST)
        size.x = height * WIDEST;
    else if (width < height * NARROWEST)
        size.y = width / NARROWEST;
    // Whole pixels, so the column's edges (the walls, the HUD's sides) fall on pixel edges.
    size = glm::max(glm::round(size), glm::vec2(1.0f));
    const glm::vec2 min = glm::vec2(left, bottom) + glm::floor(0.5f * (glm::vec2(width, height) - size));
    return {min, size};
}

}  // namespace engine
