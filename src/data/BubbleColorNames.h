#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "platform/render/Color.h"

/// The seven named colour identifiers a designer gives a formation's bubbles, in the order of
/// their indices (FormationAsset::Bubble::colorIndex) and in the order designers pick them.
inline constexpr std::array<std::pair<std::string_view, engine::Color>, 7> BUBBLE_COLORS = {{
    {"Red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"Green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"Orange", {1.0f, 0.54f, 0.0f, 1.0f}},
    {"Yellow", {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}},
    {"Purple", {0.58f, 0.02f, 1.0f, 1.0f}},
    {"Pink", {1.0f, 0.5f, 0.9f, 1.0f}},
}};

/// The names alone, index for index.
inline constexpr std::array<std::string_view, BUBBLE_COLORS.size()> BUBBLE_COLOR_NAMES = [] {
    std::array<std::string_view, BUBBLE_COLORS.size()> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = BUBBLE_COLORS[i].first;
    return names;
}();
