#pragma once
#include <string>

/// A single shared value a designer can point several components at; no code reads one.
class StringReference {
public:
    std::string value{};
};
