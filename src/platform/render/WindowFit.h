#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Where the game's portrait window goes on a display: pure arithmetic on screen coordinates (SDL's
/// points, not pixels), so it can be checked for any display without one.
class WindowFit {
public:
    struct Rect {
        glm::ivec2 position{0};
        glm::ivec2 size{0};
        bool operator==(const Rect&) const = default;
    };

    /// The share of the usable area's height (and width) the window may take, in tenths: a margin
    /// is left for the title bar and so the window reads as a window. Whole numbers, so 90 % of
    /// 1080 is 972 and not a float's 971.99997.
    static constexpr int SHARE_TENTHS = 9;

    WindowFit() = delete;

    /// The largest 9:16 window (exactly: 9k x 16k points) within SHARE_TENTHS of `usable` in both
    /// directions, centred in it. Never smaller than 9 x 16.
    static Rect Portrait(const Rect& usable);
    /// A window of `size` where it fits the usable area whole; on a smaller display the largest of
    /// the same shape within SHARE_TENTHS of it (the shape's ratio kept to the point). Centred.
    static Rect Within(const Rect& usable, glm::ivec2 size);
    /// `size` centred in `usable`.
    static Rect Centred(const Rect& usable, glm::ivec2 size);
    /// Whether a window of `size` lies within `usable` whole.
    static bool Fits(const Rect& usable, glm::ivec2 size);
};

}  // namespace engine
