#pragma once
#include <cstdint>

namespace engine {

/// Keys by code; the values are SDL's key codes (letters and digits are their lower-case ASCII),
/// so any SDL key code converts with a cast.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    BackQuote = '`',  ///< the key of "~"
    Minus = '-',
    Slash = '/',
    Alpha0 = '0',
    Alpha1 = '1',
    A = 'a',
    D = 'd',
    N = 'n',
    P = 'p',
    R = 'r',
    S = 's',
    W = 'w',
    Y = 'y',
    Z = 'z',
    Delete = 127,
    F1 = 0x4000003A,
    F5 = 0x4000003E,
    Home = 0x4000004A,
    LeftControl = 0x400000E0,
    LeftShift = 0x400000E1,
    RightControl = 0x400000E4,
    RightShift = 0x400000E5,
    LeftArrow = 0x40000050,
    RightArrow = 0x4000004F,
    UpArrow = 0x40000052,
    DownArrow = 0x40000051,
};

}  // namespace engine
