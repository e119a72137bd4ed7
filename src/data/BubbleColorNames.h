#pragma once
#include <array>
#include <string_view>

#include "bubbles/BubbleColorPicker.h"

/// The names of the seven colour identifiers a formation's bubbles are written with, in the order
/// of their indices (FormationAsset::Bubble::colorIndex): the picker's own table, so an index read
/// from a file is the picker entry of the same name.
inline constexpr std::array<std::string_view, BubbleColorPicker::Colors.size()> BUBBLE_COLOR_NAMES = [] {
    std::array<std::string_view, BubbleColorPicker::Colors.size()> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = BubbleColorPicker::Colors[i].first;
    return names;
}();
