#pragma once
#include <array>
#include <cstdint>
#include <string_view>

/// The shape drawn on a bubble of a colour when the player has symbols switched on, so a colour can
/// be told by its shape as well. Each colour of the bubble set names its own (by default the one at
/// its place in the set). Drawn upright on every bubble: a small dot against a wide ring, three
/// corners against four against five points, a cross against a single bar.
enum class BubbleSymbol : uint8_t { Dot, Triangle, Square, Star, Plus, Bar, Ring };

inline constexpr std::array<std::string_view, 7> BUBBLE_SYMBOL_NAMES = {"dot",  "triangle", "square", "star",
                                                                        "plus", "bar",      "ring"};

/// The symbol of the colour at `index` in the bubble set.
constexpr BubbleSymbol BubbleSymbolAt(size_t index) {
    return static_cast<BubbleSymbol>(index % BUBBLE_SYMBOL_NAMES.size());
}
