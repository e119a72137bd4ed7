#include "platform/render/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace engine {

WindowFit::Rect WindowFit::Portrait(const Rect& usable) {
    // Whole steps of 9 x 16 keep the picture exactly 9:16, so the play column is never stretched.
    const int byWidth = usable.size.x * SHARE_TENTHS / (10 * 9);
    const int byHeight = usable.size.y * SHARE_TENTHS / (10 * 16);
    const int step = std::max(1, std::min(byWidth, byHeight));
    return Centred(usable, {9 * step, 16 * step});
}

WindowFit::Rect WindowFit::Within(const Rect& usable, glm::ivec2 size) {
    if (Fits(usable, size) || size.x <= 0 || size.y <= 0 || usable.size.x <= 0 || usable.size.y <= 0)
        return Centred(usable, size);
    // The smaller of the two shares decides; whole points, the other side rounded to keep the shape.
    const int64_t byWidth = int64_t{usable.size.x} * SHARE_TENTHS / 10;
    const int64_t byHeight = int64_t{usable.size.y} * SHARE_TENTHS / 10;
    glm::ivec2 fitted;
    if (byWidth * size.y <= byHeight * size.x)
        fitted = {int(byWidth), int((byWidth * size.y + size.x / 2) / size.x)};
    else
        fitted = {int((byHeight * size.x + size.y / 2) / size.y), int(byHeight)};
    return Centred(usable, glm::max(fitted, glm::ivec2(1)));
}

WindowFit::Rect WindowFit::Centred(const Rect& usable, glm::ivec2 size) {
    return {usable.position + (usable.size - size) / 2, size};
}

bool WindowFit::Fits(const Rect& usable, glm::ivec2 size) {
    return size.x > 0 && size.y > 0 && size.x <= usable.size.x && size.y <= usable.size.y;
}

}  // namespace engine
