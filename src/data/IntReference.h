#pragma once
#include <cstdint>

/// A single shared value a designer can point several components at; no code reads one.
class IntReference {
public:
    int32_t value{};
};
