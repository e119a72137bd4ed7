#include "platform/render/WindowFit.h"

#include <algorithm>

namespace engine {

WindowFit::Rect WindowFit::Portrait(const Rect& usable) {
    // Whole steps of 9 x 16 keep the picture exactly 9:16, so the play column is never stretched.
    const int byWidth = usable.size.x * SHARE_TENTHS / (10 * 9);
    const int byHeight = usable.size.y * SHARE_TENTHS / (10 * 16);
    const int step = std::max(1, std::min(byWidth, byHeight));
    return Centred(usable, {9 * step, 16 * step});
}

WindowFit::Rect WindowFit::Centred(const Rect& usable, glm::ivec2 size) {
    return {usable.position + (usable.size - size) / 2, size};
}

bool WindowFit::Fits(const Rect& usable, glm::ivec2 size) {
    return size.x > 0 && size.y > 0 && size.x <= usable.size.x && size.y <= usable.size.y;
}

}  // namespace engine
