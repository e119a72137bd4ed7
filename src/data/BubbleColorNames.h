#pragma once
#include <array>
#include <string_view>

/// The seven colour identifiers a formation's bubbles are written with, in the order of their
/// indices (FormationAsset::Bubble::colorIndex). They only group bubbles; each level start gives
/// every identifier a colour of the bubble set.
inline constexpr std::array<std::string_view, 7> BUBBLE_COLOR_NAMES = {"Red",    "Blue",   "Green", "Orange",
                                                                       "Yellow", "Purple", "Pink"};
