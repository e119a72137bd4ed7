#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

/// The building area of a phase, for level designers: an outline drawn only in an editor. Every
/// phase and formation object carries one; outside an editor it removes itself as soon as it wakes,
/// so it never exists while the game runs.
class BuildLimits : public engine::Behaviour<BuildLimits> {
public:
    /// Centre of the building area, in world coordinates.
    const glm::vec3 offset{0.0f, 0.75f, 0.0f};
    /// Width and height of the building area, in world units.
    const glm::vec2 size{17.0f, 21.0f};

    void Awake() override;
};
