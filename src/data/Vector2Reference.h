#pragma once
#include <glm/glm.hpp>

/// A single shared value a designer can point several components at; no code reads one.
class Vector2Reference {
public:
    glm::vec2 value{};
};
