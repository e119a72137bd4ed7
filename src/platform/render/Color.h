/*
 * A plain value type of four float channels whose constexpr helpers return new colours and leave
 * their operands unchanged. Channels are not clamped on construction; only Scaled caps them, and
 * only at the top.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace engine {

/// A straight (not premultiplied) RGBA colour, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float a = 1.0f) {
        // 0x34B86A gives red 0x34 = 52, and 52 / 255 is about 0.204. Bits above the low 24 are
        // masked off, so alpha comes only from the second argument.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // A t outside 0..1 extrapolates, so channels can leave their range.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// The same hue scaled toward black (f < 1) or, clamped, brighter (f > 1).
    constexpr Color Scaled(float f) const {
        return {std::min(1.0f, r * f), std::min(1.0f, g * f), std::min(1.0f, b * f), a};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
