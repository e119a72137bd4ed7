#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Pixels of the output a phone keeps for itself: a notch or camera hole at the top, a home bar at
/// the bottom, rounded corners at the sides in landscape. Nothing that must be seen or touched is
/// laid out there.
struct SafeInsets {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const SafeInsets&) const = default;
};

/// The portrait column the game is played in, fitted to an output of any shape: one rule for tall
/// phones, tablets and landscape laptops alike. Inside the safe insets, the column takes the whole
/// area while its aspect (width / height) lies between NARROWEST and WIDEST; a wider area gets a
/// WIDEST column at full height, centred (the sides show the background), and a taller one a
/// NARROWEST column at full width, centred. Pure arithmetic on output pixels, (0, 0) bottom left.
class PlayColumn {
public:
    /// 9:16, the shape the game is drawn for.
    static constexpr float WIDEST = 9.0f / 16.0f;
    /// 9:21, the tallest phones.
    static constexpr float NARROWEST = 9.0f / 21.0f;

    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 max() const { return min + size; }
        glm::vec2 centre() const { return min + 0.5f * size; }
        bool operator==(const Rect&) const = default;
    };

    PlayColumn() = delete;

    /// The column on an output of `screen` pixels. Insets larger than the output leave a column of
    /// at least one pixel each way rather than none, so nothing divides by zero.
    static Rect Fit(glm::ivec2 screen, const SafeInsets& insets = {});
};

}  // namespace engine
