#pragma once

/// A single shared value a designer can point several components at; no code reads one.
class FloatReference {
public:
    float value{};
};
