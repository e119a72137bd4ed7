#pragma once
#include <string>

namespace engine {

/// The scene that is loaded: its registered name and its build index (-1 before any load).
struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

}  // namespace engine
